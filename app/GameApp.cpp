#include "app/GameApp.h"
#include "app/WindowedRun.h"

#include "app/MatchRun.h"
#include "app/OutputFile.h"
#include "app/commands/BalanceCommand.h"
#include "app/commands/ChestsCommand.h"
#include "app/commands/DataCheckCommand.h"
#include "app/commands/EventsCheckCommand.h"
#include "app/commands/FormulaCommand.h"
#include "app/commands/LevelsCommand.h"

#include <cstdlib>
#include <exception>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>

#include "app/AssetRoot.h"
#include "app/RunStart.h"
#include "app/SaveChurn.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameComponents.h"

namespace arena {

namespace {

constexpr int kDefaultHeadlessFrames = 600;

// One line on the error stream and, when a window is up, the same text in a message box before
// the window closes.
int Fail(std::ostream& err, bool windowed, const std::string& message, int exitCode) {
    err << "stackarena: " << message << std::endl;
    if (windowed) engine::Application::ShowErrorMessage("Stack Arena", message);
    return exitCode;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL's offscreen driver draws with no display at all (tests, screenshots)
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x11 && *x11) || (wayland && *wayland) || (driver && std::string(driver) == "offscreen");
}

// The matches of `cl`, one when it names neither a count nor a record to replay.
int RunAtLeastOneMatch(CommandLine cl, const std::filesystem::path& assetsRoot, std::ostream& out, std::ostream& err) {
    if (!cl.matches && !cl.replay) cl.matches = 1;
    return RunMatches(cl, assetsRoot, out, err);
}

AssetSearch FindAssets(const CommandLine& cl) {
    return LocateAssets(cl.assets, engine::Application::executableFolder());
}

// The game with the asset search already done; a failed search is reported where the run first
// needs the assets.
int RunGameWith(const CommandLine& cl, const AssetSearch& assets, std::ostream& out, std::ostream& err) {
    if (cl.saveChurn) {
        if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);
        if (auto problem = engine::Application::DataFolderProblem())
            return Fail(err, false,
                        "cannot use the data folder " + engine::Application::persistentDataPath().string() + ": " +
                            *problem,
                        2);
        if (assets.root.empty()) return Fail(err, false, DescribeFailedSearch(assets), 2);
        return RunSaveChurn(cl, assets.root, out, err);
    }
    bool headless = cl.headless;
    if (!headless && !HasDisplay()) {
        out << "No display found: running headless." << std::endl;
        headless = true;
    }
    // a headless start without a frame count plays one whole match with the autopilot; matches
    // check their record before anything touches the data folder
    const bool recordFiles = cl.report || cl.record || cl.replay;
    if (cl.matches || cl.replay || (headless && !cl.frames)) {
        if (!headless && recordFiles) {
            out << "--report, --record and --replay run headless." << std::endl;
            headless = true;
        }
        if (!headless && cl.gif) {
            // drawn off-screen, only the frames the recording keeps (HeadlessGif)
            out << "--gif runs headless." << std::endl;
            headless = true;
        }
        if (headless) {
            if (assets.root.empty()) return Fail(err, false, DescribeFailedSearch(assets), 2);
            return RunAtLeastOneMatch(cl, assets.root, out, err);
        }
    }
    bool windowed = !headless;
    // the picture's file is checked, and its temporary made, before the data folder is touched
    std::optional<OutputFile> screenshot;
    if (windowed && cl.screenshot) {
        try {
            screenshot.emplace("--screenshot", *cl.screenshot);
        } catch (const UsageError& e) {
            return Fail(err, windowed, e.what(), 2);
        }
    }
    if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);
    if (auto problem = engine::Application::DataFolderProblem()) {
        return Fail(err, windowed,
                    "cannot use the data folder " +
                        engine::Application::persistentDataPath().string() + ": " + *problem,
                    2);
    }
    if (assets.root.empty()) return Fail(err, windowed, DescribeFailedSearch(assets), 2);
    if (windowed) {
        if (const int code = RunWindowed(cl, assets.root, screenshot ? &*screenshot : nullptr, out, err);
            code != kNoWindow)
            return code;
        screenshot.reset();
        headless = true;
        windowed = false;
        if (cl.matches || !cl.frames) return RunAtLeastOneMatch(cl, assets.root, out, err);
    }
    if (cl.bots || cl.screenshot || cl.gif)
        out << "Note: --bots and --gif take effect with --matches; --screenshot needs a window.\n";

    engine::EngineOptions options;
    options.deterministic = headless;
    options.assetsRoot = assets.root;
    RunStart start(options);
    if (cl.seed) engine::Random::InitState(static_cast<int>(*cl.seed));
    if (auto problem = start.LoadStartScene()) return Fail(err, windowed, *problem, 1);
    int frames = cl.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames; ++i) start.engine().Step();
    if (auto problem = start.SceneProblem()) return Fail(err, windowed, *problem, 1);
    GameManager* registry = GameManager::instance();

    out << "Stack Arena headless run\n";
    out << "  scene:     " << engine::SceneManager::GetActiveScene()->name() << "\n";
    out << "  frames:    " << engine::Time::frameCount() << "\n";
    out << "  game time: " << std::fixed << std::setprecision(2) << engine::Time::time() << " s\n";
    out << "  managers:  " << (registry ? registry->EntryCount() : 0) << " registered\n";
    out << "  data dir:  " << engine::Application::persistentDataPath().string() << "\n";
    out << "  assets:    " << assets.root.string() << "\n";
    return 0;
}

}  // namespace

void RegisterAllComponents() { RegisterGameComponents(); }

int RunGame(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    return RunGameWith(cl, FindAssets(cl), out, err);
}

int RunStackArena(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    try {
        cl = CommandLine::Parse(args);
    } catch (const UsageError& e) {
        err << "stackarena: " << e.what() << "\n";
        return 2;
    }
    if (cl.help) {
        out << CommandLine::HelpText();
        return 0;
    }
    // designer commands read the same assets as the game; the game reports a miss itself
    const AssetSearch assets = FindAssets(cl);
    if (!assets.root.empty()) engine::Resources::SetDefaultRoot(assets.root);
    try {
        if (!cl.command.empty()) {
            const std::string& name = cl.command.front();
            std::vector<std::string> rest(cl.command.begin() + 1, cl.command.end());
            if (name == "formula") return RunFormulaCommand(rest, out, err);
            if (name == "data") {
                // the folder a run would load, not the one this build was made from
                if (assets.root.empty()) {
                    err << "stackarena: " << DescribeFailedSearch(assets) << "\n";
                    return 2;
                }
                return RunDataCheckCommand(rest, assets.root, out, err);
            }
            if (name == "levels") return RunLevelsCommand(rest, out, err);
            if (name == "chests") return RunChestsCommand(rest, out, err, cl.dataDir);
            if (name == "events") return RunEventsCheckCommand(rest, cl.dataDir, out, err);
            if (name == "balance") {
                if (assets.root.empty() && (rest.empty() || rest.front() != "merge")) {
                    err << "stackarena: " << DescribeFailedSearch(assets) << "\n";
                    return 2;
                }
                // the workers are runs of this same program
                std::error_code ec;
                const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
                return RunBalanceCommand(rest, ec ? std::filesystem::path(engine::Application::executableFolder() / "stackarena") : self,
                                         assets.root, out, err);
            }
            err << "stackarena: unknown command '" << name << "' (see --help)\n";
            return 2;
        }
        return RunGameWith(cl, assets, out, err);
    } catch (const std::exception& e) {
        err << "stackarena: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace arena
