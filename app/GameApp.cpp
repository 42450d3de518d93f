#include "app/GameApp.h"
#include "app/WindowedRun.h"

#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <string>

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
    // SDL's offscreen driver draws with no display at all (tests, screenshots)
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x11 && *x11) || (wayland && *wayland) || (driver && std::string(driver) == "offscreen");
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
        if (const int code = RunWindowed(cl, out, err); code != kNoWindow) return code;
        headless = true;
    }
    if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);
    if (cl.bots || cl.matches != 1 || cl.screenshot)
        out << "Note: --bots, --matches and --screenshot take effect once matches are played; this build runs the "
               "start-up only.\n";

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

}  // namespace arena
