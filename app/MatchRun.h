#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace arena {

/// Plays `--matches N` whole matches (or the matches of a `--replay` record) headless with the
/// autopilot on the pointer: one line per match on `out`, then the totals line; `--report` and
/// `--record` files are written at the end. Bad flags, an unwritable output file, too many bots
/// for the arena and an unplayable record are reported in one line on `err` with exit code 2;
/// a record is checked before anything is written to the data folder. A record from another
/// build plays after a warning naming both builds.
int RunMatches(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

/// The most bots the arena of that size can place: one contestant per ROOM_PER_CONTESTANT
/// square units of floor, the user included.
int ArenaBotCapacity(float sizeX, float sizeZ);
constexpr float ROOM_PER_CONTESTANT = 4.0f;

}  // namespace arena
