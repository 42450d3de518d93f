#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.h"

namespace arena {

/// Plays `--matches N` whole matches (or the matches of a `--replay` record) headless with the
/// autopilot on the pointer, over the assets in `assetsRoot`: one line per match on `out`, then
/// the totals line; `--report` and `--record` files are written at the end. Bad flags, an
/// unwritable output file, --bots 0 or too many bots for the arena and an unplayable record are
/// reported in one line on `err` with exit code 2; a record and its flags are checked whole
/// before anything touches the data folder. A record from another build plays after a warning
/// naming both builds. A start that fails (RunStart) or a scene that cannot be built is one
/// line with exit code 1.
int RunMatches(const CommandLine& commandLine, const std::filesystem::path& assetsRoot, std::ostream& out,
               std::ostream& err);

/// The most bots the arena of that size can place: one contestant per ROOM_PER_CONTESTANT
/// square units of floor, the user included.
int ArenaBotCapacity(float sizeX, float sizeZ);
constexpr float ROOM_PER_CONTESTANT = 4.0f;

/// The most bots a match is played with, whatever room the arena has. Bullet's contact work in a
/// crowded arena still grows faster than the crowd: on one core a match of 1,000 bots plays at
/// about twice real time, one of 2,000 slower than real time, so a run could take hours.
constexpr int MAX_BOTS = 1000;

}  // namespace arena
