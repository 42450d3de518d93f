#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// `stackarena data check [FILE]`: `args` starts with "check". Loads and validates a static data
/// asset (default: StaticData.asset.json in the asset folder) and checks that every level's
/// scenery template loads from the asset folder. Prints every problem, one per line with its
/// entry and field, to `out`. Returns 0 when clean, 1 with problems, 2 after printing to `err`
/// for bad arguments or input that cannot be read as a static data asset. Creates an
/// engine::Engine for the resources when none is running.
int RunDataCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace arena
