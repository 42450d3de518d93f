#include "app/GameApp.h"

#include "app/MatchRun.h"
#include "app/commands/DataCheckCommand.h"
#include "app/commands/FormulaCommand.h"
#include "app/commands/LevelsCommand.h"

#include <cstdlib>
#include <exception>
#include <iomanip>
#include <ostream>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameComponents.h"

namespace arena {

namespace {

constexpr int kDefaultHeadlessFrames = 600;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void RegisterAllComponents() { RegisterGameComponents(); }

int RunGame(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    bool headless = cl.headless;
    if (!headless && !HasDisplay()) {
        out << "No display found: running headless." << std::endl;
        headless = true;
    }
    if (!headless) {
        // the window and renderer are not part of this build yet; say so instead of pretending
        out << "A window is not available in this build yet: running headless." << std::endl;
        headless = true;
    }
    if (cl.matches || cl.replay) return RunMatches(cl, out, err);
    if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);
    if (cl.bots || cl.screenshot || cl.report || cl.record)
        out << "Note: --bots, --report and --record take effect with --matches; --screenshot needs a window.\n";

    engine::EngineOptions options;
    options.deterministic = headless;
    engine::Engine engine(options);
    RegisterAllComponents();
    if (cl.seed) engine::Random::InitState(static_cast<int>(*cl.seed));

    if (!engine.scenes().LoadNow("SampleScene")) {
        err << "stackarena: the start scene \"SampleScene\" could not be loaded (see the log above)\n";
        return 1;
    }
    int frames = cl.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames; ++i) engine.Step();

    GameManager* registry = SingletonBehaviour<GameManager>::instance();
    out << "Stack Arena headless run\n";
    out << "  scene:     " << engine::SceneManager::GetActiveScene()->name() << "\n";
    out << "  frames:    " << engine::Time::frameCount() << "\n";
    out << "  game time: " << std::fixed << std::setprecision(2) << engine::Time::time() << " s\n";
    out << "  managers:  " << (registry ? registry->EntryCount() : 0) << " registered\n";
    out << "  data dir:  " << engine::Application::persistentDataPath().string() << "\n";
    return registry ? 0 : 1;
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
    try {
        if (!cl.command.empty()) {
            const std::string& name = cl.command.front();
            std::vector<std::string> rest(cl.command.begin() + 1, cl.command.end());
            if (name == "formula") return RunFormulaCommand(rest, out, err);
            if (name == "data") return RunDataCheckCommand(rest, out, err);
            if (name == "levels") return RunLevelsCommand(rest, out, err);
            err << "stackarena: unknown command '" << name << "' (see --help)\n";
            return 2;
        }
        return RunGame(cl, out, err);
    } catch (const std::exception& e) {
        err << "stackarena: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace arena
