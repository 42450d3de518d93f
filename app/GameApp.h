#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace arena {

/// Registers every component and data asset type of the product (scene files name them).
void RegisterAllComponents();

/// Boots the registry in "SampleScene" and runs the game loop; returns the process exit code.
int RunGame(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

}  // namespace arena
