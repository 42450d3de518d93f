/*
 * Turns the command line into one designer command or a game run and returns its exit code.
 * Parsing and help come first, then the asset root is set, and only then is a command dispatched,
 * so commands load from that root.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/AssetRoot.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/commands/ChestsCommand.h"
#include "app/commands/DataCheckCommand.h"
#include "app/commands/FormulaCommand.h"
#include "app/commands/LevelsCommand.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    arena::CommandLine cl;
    try {
        cl = arena::CommandLine::Parse(args);
    } catch (const arena::UsageError& e) {
        std::cerr << "stackarena: " << e.what() << "\n";
        return 2;
    }
    if (cl.help) {
        std::cout << arena::CommandLine::HelpText();
        return 0;
    }
    // designer commands read the same assets as the game; the game reports a miss itself
    const arena::AssetSearch assets =
        arena::LocateAssets(cl.assets, engine::Application::executableFolder());
    // An empty root means nothing was located, and the default root is then left as it was.
    if (!assets.root.empty()) engine::Resources::SetDefaultRoot(assets.root);
    try {
        if (!cl.command.empty()) {
            const std::string& name = cl.command.front();
            // The command name is dropped: "levels 0 5" passes {"0", "5"}, while "data check"
            // keeps "check" as the first argument.
            std::vector<std::string> rest(cl.command.begin() + 1, cl.command.end());
            if (name == "formula") return arena::RunFormulaCommand(rest, std::cout, std::cerr);
            if (name == "data") return arena::RunDataCheckCommand(rest, std::cout, std::cerr);
            if (name == "levels") return arena::RunLevelsCommand(rest, std::cout, std::cerr);
            if (name == "chests") return arena::RunChestsCommand(rest, std::cout, std::cerr, cl.dataDir);
            std::cerr << "stackarena: unknown command '" << name << "' (see --help)\n";
            return 2;
        }
        return arena::RunGame(cl, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Exceptions the commands do not handle themselves end here with 1, keeping 2 for usage
        // errors.
        std::cerr << "stackarena: " << e.what() << "\n";
        return 1;
    }
}
