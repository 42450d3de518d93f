#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// `stackarena chests list`: every chest of the design data with its type, price, waiting
/// period and parts (kind, Ident, amounts, weight formula).
///
/// `stackarena chests simulate IDENT [--openings N] [--seed S] [--profile] [--json]`: opens the
/// chest N times (default 10000) for one simulated user (ChestSimulator) and prints, per part,
/// times drawn, share of openings, amounts (min, mean, max) and the first opening that granted
/// it; the openings at which no weighted part could be drawn; and openings per second. Seed 0
/// unless given; the same seed gives the same figures apart from the speed. --profile starts
/// from the profile and chest counters stored in `dataDir` (or the per-user folder), read only,
/// never written. --json prints one JSON object instead of the table.
///
/// Returns 0; 2 after one line on `err` for an unknown subcommand or chest, N <= 0, a bad or
/// repeated flag; 1 when the design data or the stored profile cannot be read.
int RunChestsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::optional<std::filesystem::path>& dataDir = std::nullopt);

}  // namespace arena
