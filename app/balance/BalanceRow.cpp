/*
 * Turns played matches into CSV text and back. Writing and reading share the header constant and
 * the number of decimals, so a change to the columns has to be made in the header, the writer and
 * the reader together. The reader splits the text record by record, checks each field before it is
 * stored and throws at the first one that does not fit, so a caller gets all the rows or none.
 */
#include "app/balance/BalanceRow.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/StrictNumber.h"

namespace arena {

const char* const BALANCE_CSV_HEADER =
    "level_index,level_name,bots,seed,player,result,knock_outs,game_time,state_hash";

namespace {

// Doubles the quotes inside and wraps the whole: a"b becomes "a""b". Other fields are returned
// unchanged.
std::string Quoted(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string q = "\"";
    for (char c : field) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

/// Splits one record starting at `at`, moving `at` past its line end.
std::vector<std::string> Record(const std::string& text, size_t& at, bool& ok) {
    // Starts with one empty field, so a record has one field more than it has separating commas
    // and an empty line gives one field, not none.
    std::vector<std::string> fields(1);
    bool quoted = false;
    ok = true;
    while (at < text.size()) {
        const char c = text[at++];
        if (quoted) {
            if (c == '"') {
                // Inside quotes, two quotes in a row stand for one; a single quote ends the quoted
                // part.
                if (at < text.size() && text[at] == '"') {
                    fields.back() += '"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            // A quote opens a quoted part only while the field is still empty; later in an
            // unquoted field it is kept as an ordinary character.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            return fields;
        } else if (c != '\r') {
            // A carriage return outside quotes is dropped, so files with CRLF line ends read the
            // same.
            fields.back() += c;
        }
    }
    // The text ran out inside quotes. A last record without a line end is accepted.
    if (quoted) ok = false;
    return fields;
}

}  // namespace

// Goes through the same text form as the file, not through arithmetic, so the result is the very
// double a reader gets: 12.3456 becomes "12.346" and then 12.346.
double BalanceRow::RoundGameTime(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", GAME_TIME_DECIMALS, seconds);
    return std::strtod(text, nullptr);
}

std::string WriteBalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string csv = std::string(BALANCE_CSV_HEADER) + "\n";
    for (const BalanceRow& r : rows) {
        char time[64];
        std::snprintf(time, sizeof time, "%.*f", BalanceRow::GAME_TIME_DECIMALS, r.gameTime);
        // The result and the hash are written without quoting; the values the reader accepts for
        // them contain no comma or quote.
        csv += std::to_string(r.levelIndex) + "," + Quoted(r.levelName) + "," + std::to_string(r.bots) + "," +
               std::to_string(r.seed) + "," + Quoted(r.player) + "," + r.result + "," + std::to_string(r.knockOuts) +
               "," + time + "," + r.stateHash + "\n";
    }
    return csv;
}

std::vector<BalanceRow> ReadBalanceCsv(const std::string& text, const std::string& file) {
    std::vector<BalanceRow> rows;
    size_t at = 0;
    int line = 1;
    bool ok = true;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
    };
    const std::vector<std::string> header = Record(text, at, ok);
    std::string joined;
    for (const std::string& h : header) joined += (joined.empty() ? "" : ",") + h;
    if (joined != BALANCE_CSV_HEADER)
        fail(std::string("the header is not \"") + BALANCE_CSV_HEADER + "\"");
    while (at < text.size()) {
        ++line;
        const std::vector<std::string> f = Record(text, at, ok);
        if (!ok) fail("a quoted field does not end");
        if (f.size() != 9) fail("has " + std::to_string(f.size()) + " fields, not 9");
        auto number = [&](int i, const char* name) {
            const auto v = StrictNumber<long long>(f[i]);
            // The upper bound is the largest uint32_t, so any seed passes. `fail` throws, so the
            // return below is reached only with a valid number.
            if (!v || *v < 0 || *v > 4294967295LL) fail(std::string(name) + " '" + f[i] + "' is not a whole number");
            return *v;
        };
        BalanceRow r;
        r.levelIndex = static_cast<int>(number(0, "level_index"));
        r.levelName = f[1];
        r.bots = static_cast<int>(number(2, "bots"));
        r.seed = static_cast<uint32_t>(number(3, "seed"));
        r.player = f[4];
        r.result = f[5];
        if (r.result != "win" && r.result != "fail" && r.result != "timeout")
            fail("result '" + r.result + "' is not win, fail or timeout");
        r.knockOuts = static_cast<int>(number(6, "knock_outs"));
        const auto time = StrictNumber<double>(f[7]);
        if (!time || *time < 0.0) fail("game_time '" + f[7] + "' is not a number of seconds");
        // Rounded again, so a file with more decimals still yields rows at the common precision.
        r.gameTime = BalanceRow::RoundGameTime(*time);
        r.stateHash = f[8];
        if (r.stateHash.size() != 16 || r.stateHash.find_first_not_of("0123456789abcdef") != std::string::npos)
            fail("state_hash '" + r.stateHash + "' is not 16 hex digits");
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace arena
