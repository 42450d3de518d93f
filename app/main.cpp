#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // the detail a developer asks for (whole stored documents) stays out of a player's console
    if (const char* level = std::getenv("STACKARENA_LOG"); level && std::string(level) == "debug")
        engine::Log::SetDebugEnabled(true);
    return arena::RunStackArena(args, std::cout, std::cerr);
}
