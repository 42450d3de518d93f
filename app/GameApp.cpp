#include "app/GameApp.h"

#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <string>

#include "app/AssetRoot.h"
#include "core/GameManager.h"
#include "data/ServerManager.h"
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
    // no window is opened in this build, so no failure below shows a message box yet
    const bool windowed = !headless;
    if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);
    if (auto problem = engine::Application::DataFolderProblem()) {
        return Fail(err, windowed,
                    "cannot use the data folder " +
                        engine::Application::persistentDataPath().string() + ": " + *problem,
                    2);
    }
    const AssetSearch assets = LocateAssets(cl.assets, engine::Application::executableFolder());
    if (assets.root.empty()) return Fail(err, windowed, DescribeFailedSearch(assets), 2);
    if (cl.bots || cl.matches != 1 || cl.screenshot)
        out << "Note: --bots, --matches and --screenshot take effect once matches are played; this build runs the "
               "start-up only.\n";

    engine::EngineOptions options;
    options.deterministic = headless;
    options.assetsRoot = assets.root;
    engine::Engine engine(options);
    RegisterAllComponents();
    if (cl.seed) engine::Random::InitState(static_cast<int>(*cl.seed));

    if (!engine.scenes().LoadNow("SampleScene"))
        return Fail(err, windowed, "the start scene \"SampleScene\" could not be loaded (see the log above)", 1);
    // the registry's start-up list runs while the scene loads; a manager whose creation failed
    // must not leave a run that saves nothing looking like a normal one
    GameManager* registry = SingletonBehaviour<GameManager>::instance();
    if (!registry)
        return Fail(err, windowed, "the manager registry did not start (see the log above)", 1);
    if (!registry->HasManager<ServerManager>() || !registry->GetManager<ServerManager>()->UserLoaded())
        return Fail(err, windowed,
                    "the start-up did not load the profile (see the log above); stopping so nothing is played "
                    "unsaved",
                    1);
    int frames = cl.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames; ++i) engine.Step();
    registry = SingletonBehaviour<GameManager>::instance();

    out << "Stack Arena headless run\n";
    out << "  scene:     " << engine::SceneManager::GetActiveScene()->name() << "\n";
    out << "  frames:    " << engine::Time::frameCount() << "\n";
    out << "  game time: " << std::fixed << std::setprecision(2) << engine::Time::time() << " s\n";
    out << "  managers:  " << (registry ? registry->EntryCount() : 0) << " registered\n";
    out << "  data dir:  " << engine::Application::persistentDataPath().string() << "\n";
    out << "  assets:    " << assets.root.string() << "\n";
    return 0;
}

}  // namespace arena
