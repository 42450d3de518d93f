#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// `stackarena levels FROM TO`: prints "index ident" for every level index from FROM to TO
/// (both included, 0 <= FROM <= TO) as GetLevelByIndex of the "StaticData" asset chooses it.
/// Returns 0; 2 with the usage on `err` for bad arguments; 1 when the static data cannot be
/// loaded. Creates an engine::Engine for the resources when none is running.
int RunLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace arena
