#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace arena {

/// Registers every component and data asset type of the product (scene files name them).
void RegisterAllComponents();

/// Boots the registry in the start scene and runs the game loop; returns the process exit code.
int RunGame(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

/// The whole program: parses `args` (exit 2 with one line on `err` for bad flags), then runs
/// the designer command, the matches or the game; returns the process exit code.
int RunStackArena(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace arena
