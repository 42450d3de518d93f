#pragma once

#include <cstdint>
#include <string>

namespace arena {

/// How one match ended, as the runner reports it.
struct MatchResult {
    /// 1-based position of the match in the run.
    int number = 0;
    /// The saved level index the match was played at, and that level's name.
    int levelIndex = 0;
    std::string levelName;
    int bots = 0;
    /// "win", "fail" or "timeout".
    std::string result;
    /// Characters knocked out during the match (the user included).
    int knockOuts = 0;
    /// Game seconds from the start button to the result.
    double matchSeconds = 0.0;
    /// Digest of the end state: every contestant's presence, position and stack, in order.
    uint64_t stateHash = 0;

    /// "match 3  level 2 \"Desert\"  bots 10  win  knock-outs 10  time 74.32 s  hash 0123456789abcdef".
    std::string Line() const;
};

}  // namespace arena
