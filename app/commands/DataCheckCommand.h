#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// `stackarena data check [FILE]`: `args` starts with "check".
///
/// Without FILE it checks all content of the asset folder `assetsRoot` (the one a run would
/// load, found by the same search): the
/// design data (StaticData.asset.json, validated, every level's scenery template loading), the
/// settings files (ProjectSettings/TagsAndLayers.json and Physics.json), the scene list
/// (scenes/BuildSettings.json), the bot name lists (Nicks/*.txt: a missing or unreadable list is
/// a problem, a repeated name a warning) and every template (*.prefab.json) and scene file, each built
/// once in a scratch engine of its own without running any creation step, so no manager starts
/// and nothing is written to the data folder. Errors logged while checking count as problems.
/// It needs to own the engine: with one already running it returns 2.
///
/// With FILE it checks that design data file only, as an asset of the running engine (or of one
/// it creates), and input that cannot be read as a static data asset returns 2.
///
/// Prints every problem to `out`, one per line ("file: object or entry: field: what is wrong"),
/// then how many and in which folder (or file); the clean line names it too. Returns 0 when
/// clean, 1 with problems, 2 after printing to `err` for bad arguments.
int RunDataCheckCommand(const std::vector<std::string>& args, const std::filesystem::path& assetsRoot,
                        std::ostream& out, std::ostream& err);

}  // namespace arena
