#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace arena {

/// `stackarena balance [flags]`: plays every match of a balance job (app/balance/BalanceJob.h) in
/// worker processes, each a run of `program` over `assetsRoot`, and writes to the --out folder
/// matches.csv, summary.json, balance.png, balance.svg (none of which holds a wall-clock figure)
/// and run.json (the shard, the workers, wall time, speed, memory). Prints the summary table on
/// `out` and progress on `err`.
///
/// `stackarena balance merge [--out DIR] DIR...`: combines the outputs of the shards of one job
/// into the files one run of the whole job writes. Shards of different jobs or builds, a match
/// twice, a match of another job and a missing match are refused, each named.
///
/// Exit status: 0 when every match was played and every file written; 1 when a worker failed or
/// a file could not be written (the finished matches are written all the same); 2 for bad usage,
/// an unusable --out folder, a player record that cannot be played or shard outputs that cannot
/// be merged; 130 when SIGINT stopped the run (the finished matches are written).
int RunBalanceCommand(const std::vector<std::string>& args, const std::filesystem::path& program,
                      const std::filesystem::path& assetsRoot, std::ostream& out, std::ostream& err);

}  // namespace arena
