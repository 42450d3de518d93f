#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace arena {

/// One played match of a balance run: one line of matches.csv.
struct BalanceRow {
    int levelIndex = 0;
    std::string levelName;
    int bots = 0;
    uint32_t seed = 0;
    std::string player;
    /// "win", "fail" or "timeout".
    std::string result;
    int knockOuts = 0;
    /// Game seconds, held at the file's precision (GAME_TIME_DECIMALS), so figures made from
    /// the rows in memory and from the file read back are the same.
    double gameTime = 0.0;
    /// The match's end-state digest, 16 hex digits as the match line prints it.
    std::string stateHash;

    static constexpr int GAME_TIME_DECIMALS = 3;
    /// `seconds` rounded to the file's precision.
    static double RoundGameTime(double seconds);
};

/// The header line of matches.csv.
extern const char* const BALANCE_CSV_HEADER;

/// matches.csv: the header, then one line per row in the given order. Text fields are quoted
/// when they hold a comma, a quote or a line break (RFC 4180).
std::string WriteBalanceCsv(const std::vector<BalanceRow>& rows);

/// Reads what WriteBalanceCsv wrote; throws std::runtime_error naming `file`, the line and the
/// field that cannot be read.
std::vector<BalanceRow> ReadBalanceCsv(const std::string& text, const std::string& file);

}  // namespace arena
