#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace arena {

/// What a balance run plays: every level index of [firstLevel, lastLevel] with every bot count
/// and every seed, by one player, each match ending at the latest after matchTime game seconds.
/// The same job always lists the same matches in the same order, whichever machine or shard
/// plays them.
struct BalanceJob {
    int firstLevel = 0;
    int lastLevel = 9;
    std::vector<int> bots;
    std::vector<uint32_t> seeds;
    /// "novice", "average", "expert" or "replay:FILE", as --player takes it.
    std::string player = "average";
    float matchTime = 180.0f;
    /// The build that plays: shards of different builds are not merged.
    std::string build;

    struct Match {
        int levelIndex = 0;
        int bots = 0;
        uint32_t seed = 0;
        /// Position in the job's list, from 0.
        int position = 0;
    };
    /// Level by level, then bot count by bot count in the order given, then seed by seed.
    std::vector<Match> Matches() const;
    /// The matches of shard `index` (1-based) of `count`: every count-th match of the list,
    /// starting with the index-th, so the shards are disjoint, cover the list and are even.
    std::vector<Match> Shard(int index, int count) const;

    /// One JSON object of the fields above; FromJson reads it back (throws std::runtime_error
    /// naming the member that is missing or wrong).
    std::string ToJson() const;
    static BalanceJob FromJson(const std::string& text);
};

/// The flags of `stackarena balance`.
struct BalanceOptions {
    BalanceJob job;
    /// Worker processes; 0 until resolved to the cores available.
    int jobs = 0;
    int shardIndex = 1;
    int shardCount = 1;
    std::filesystem::path out = "balance-out";
    bool botsGiven = false;

    /// Throws UsageError naming the flag and the value. Bots are 1 to MAX_BOTS (the arena's room
    /// is checked by each match); levels `A-B` or one index `A`, at most 100,000 matches a job.
    static BalanceOptions Parse(const std::vector<std::string>& args);
};

}  // namespace arena
