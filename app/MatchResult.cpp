/*
 * Formats one match's outcome as a single line of text without a newline, cut at 511 characters if
 * the level name is very long.
 */
#include "app/MatchResult.h"

#include <cstdio>

namespace arena {

std::string MatchResult::Line() const {
    char text[512];
    std::snprintf(text, sizeof text, "match %d  level %d \"%s\"  bots %d  %s  knock-outs %d  time %.2f s  hash %016llx",
                  number, levelIndex, levelName.c_str(), bots, result.c_str(), knockOuts, matchSeconds,
                  static_cast<unsigned long long>(stateHash));
    return text;
}

}  // namespace arena
