#include "app/WindowedRun.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <thread>

#include "app/MatchSession.h"
#include "app/OutputFile.h"
#include "app/RunStart.h"
#include "behaviours/DebugDisplay.h"
#include "core/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Window.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ImGuiPass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderStartup.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowConnection.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontChain.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"
#include "services/quality/PerformanceManager.h"

namespace arena {

int RunWindowed(const CommandLine& cl, const std::filesystem::path& assetsRoot, OutputFile* screenshot,
                std::ostream& out, std::ostream& err) {
    const auto entered = std::chrono::steady_clock::now();
    engine::WindowDesc desc;
    desc.width = cl.width;
    desc.height = cl.height;
    desc.fullscreen = cl.fullscreen;
    std::string glProblem;
    desc.gl = engine::GlApiFromEnvironment(&glProblem);
    if (!glProblem.empty()) engine::Log::Warning("window: " + glProblem);
    std::string why;
    std::unique_ptr<engine::Window> window = engine::Window::CreateWithoutContext(desc, &why);
    if (!window) {
        out << "No window (" << why << "): running headless." << std::endl;
        return kNoWindow;
    }

    engine::Log::SetFile(engine::Application::persistentDataPath() / "log.txt");

    engine::EngineOptions options;
    // scripted runs (a frame count, autopilot matches) keep the deterministic clock while drawn
    options.deterministic = cl.frames.has_value() || cl.matches.has_value();
    options.assetsRoot = assetsRoot;
    int code = 0;
    {
        RunStart run(options);
        engine::Engine& engine = run.engine();
        if (cl.seed) engine::Random::InitState(static_cast<int>(*cl.seed));
        engine::ConnectWindow(*window);
        if (cl.safeArea)
            engine::Screen::SetSafeAreaInsets(static_cast<float>(cl.safeArea->left), static_cast<float>(cl.safeArea->top),
                                              static_cast<float>(cl.safeArea->right),
                                              static_cast<float>(cl.safeArea->bottom));
        // The GL driver starts, the renderer makes its programs and warms up its pipelines for
        // a first frame of the window's size, on a thread of their own while the game is set up
        // here; from here to Take() this thread leaves the window and the render layer alone.
        engine::RenderStartup::Options graphicsOptions;
        graphicsOptions.width = engine::Screen::width();
        graphicsOptions.height = engine::Screen::height();
        graphicsOptions.shadowMapSize = engine::QualitySettings::shadowMapSize();
        graphicsOptions.programCache = engine::Application::persistentDataPath() / "shader-cache";
        engine::RenderStartup graphics(*window, graphicsOptions);
        // --matches: the autopilot plays them in the window, the same frames as headless
        std::unique_ptr<MatchSession> session;
        if (cl.matches) {
            try {
                session = std::make_unique<MatchSession>(cl, std::nullopt, out);
            } catch (const UsageError& e) {
                err << "stackarena: " << e.what() << "\n";
                return 2;
            }
        }
        if (auto problem = run.LoadStartScene()) {
            err << "stackarena: " << *problem << "\n";
            code = 1;
        } else if (session) {
            session->ApplyStartLevel();
        }
        // One frame of the game: the autopilot's step, the game's own, or nothing while the window
        // is in the background (the picture is drawn all the same).
        auto stepGame = [&]() -> bool {
            if (session) {
                if (session->runner().done()) return false;
                session->runner().Step();
            } else if (window->hasFocus() || options.deterministic) {
                engine.Step();
            } else {
                return false;
            }
            return true;
        };
        // The first frame's game step runs while the graphics thread is still busy: without a
        // renderer it draws nothing, and its picture is drawn as soon as the renderer is here.
        // Only once a device is certain, so a run that falls back to headless starts clean. The
        // window's events wait for the loop (this thread leaves the window alone until Take).
        bool firstStepped = false;
        if (code == 0 && graphics.WaitForDevice()) firstStepped = stepGame();
        // and the fonts of the first frame's text are opened meanwhile too
        if (firstStepped) engine::FontChain::OpenInstalled();
        engine::RenderStartup::Result graphicsReady = graphics.Take();
        if (!graphicsReady.device) {
            out << (graphicsReady.contextMade ? "No OpenGL 3.3 (" : "No window (") << graphicsReady.error
                << "): running headless." << std::endl;
            engine::Log::SetFile({});
            return kNoWindow;
        }
        engine::Log::Info("window: " + graphicsReady.device->description() + ", video driver " +
                          window->videoDriver() + " (ready " +
                          std::to_string(static_cast<int>(graphicsReady.milliseconds)) + " ms after the window, " +
                          std::to_string(graphicsReady.device->programsLoadedFromCache()) +
                          " programs from the shader cache)");
        engine::RenderSystem::Get().Attach(std::move(graphicsReady.device), std::move(graphicsReady.renderer));
        auto gui = std::make_unique<engine::ImGuiPass>(*window);
        // F1 shows and hides the on-screen log (hidden at first); it outlives scene reloads
        engine::GameObject* debugObject = engine::GameObject::Create("DebugDisplay");
        engine::Object::DontDestroyOnLoad(debugObject);
        engine::Handle<DebugDisplay> debugDisplay = debugObject->AddComponent<DebugDisplay>();
        if (debugDisplay) debugDisplay->set_enabled(false);
        // the frame-time overlay: on from the start when the quality settings ask, F3 toggles it
        auto switchFrameTime = [] {
            if (auto* performance = FindManager<PerformanceManager>()) performance->SwitchFPS();
        };
        window->SetKeyListener([debugDisplay, switchFrameTime](const std::string& key) {
            if (key == "F1" && debugDisplay) debugDisplay->set_enabled(!debugDisplay->enabled());
            if (key == "F3") switchFrameTime();
            // F2: the development aids' gizmo lines (off at first)
            if (key == "F2") engine::Gizmos::set_enabled(!engine::Gizmos::enabled());
        });
        engine::SceneRenderer* renderer = engine::RenderSystem::Get().renderer();
        const auto start = std::chrono::steady_clock::now();
        auto nextFrame = start;
        int drawn = 0;
        if (code == 0 && engine::QualitySettings::showFrameTime()) switchFrameTime();
        while (code == 0 && window->PumpEvents()) {
            // the frame a screenshot is taken of is drawn into the renderer's own target
            if (screenshot && cl.frames && drawn + 1 >= *cl.frames) renderer->CaptureNextFrame();
            if (drawn == 0 && firstStepped) {
                renderer->Render(engine::Screen::width(), engine::Screen::height());
            } else if (!stepGame()) {
                if (session) break;  // the autopilot's matches are over
                // paused: the game stands still, the picture stays up to date
                renderer->Render(engine::Screen::width(), engine::Screen::height());
            }
            if (renderer->lastFrameInTarget())
                renderer->device().PresentToWindow(renderer->frameTarget(), renderer->frameWidth(),
                                                   renderer->frameHeight(), window->drawableWidth(),
                                                   window->drawableHeight());
            if (drawn == 0) renderer->device().ReadPixels({}, 0, 0, 1, 1);  // waits for the first frame
            window->Swap();
            if (drawn == 0) {
                engine::Log::Info("window: first frame on screen " +
                                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - entered)
                                                     .count()) +
                                  " ms after the window run began");
                // the sound output (and its library) comes up once the first picture is there;
                // until then the null device moves the voices on in real time, so nothing is cut
                // short
                engine::AudioSystem::Get().OpenDevice();
            }
            ++drawn;
            if (auto problem = run.SceneProblem()) {
                err << "stackarena: " << *problem << "\n";
                code = 1;
                break;
            }
            if (cl.frames && drawn >= *cl.frames) break;
            const int fps = engine::QualitySettings::targetFrameRate();
            if (fps > 0 && !options.deterministic) {
                nextFrame += std::chrono::microseconds(1000000 / fps);
                const auto now = std::chrono::steady_clock::now();
                if (nextFrame > now)
                    std::this_thread::sleep_until(nextFrame);
                else
                    nextFrame = now;  // late frames do not pile up a debt
            }
        }
        if (code == 0 && screenshot && !renderer->lastFrameInTarget()) {
            // the window was closed before the last frame of a count: draw the picture once more
            renderer->CaptureNextFrame();
            renderer->Render(engine::Screen::width(), engine::Screen::height());
        }
        if (code == 0 && screenshot) {
            std::vector<uint8_t> png;
            std::string problem;
            if (!renderer->EncodePng(&png, &why)) {
                err << "stackarena: --screenshot " << screenshot->path().string() << ": " << why << "\n";
                code = 1;
            } else if (!screenshot->Write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                          &problem)) {
                err << "stackarena: " << problem << "\n";
                code = 1;
            } else {
                out << "Screenshot: " << screenshot->path().string() << " (" << renderer->frameWidth() << "x"
                    << renderer->frameHeight() << ")\n";
            }
        }
        if (code == 0 && session && session->runner().done()) session->Finish(nullptr, nullptr);
        out << "Stack Arena windowed run: " << drawn << " frames, game time " << engine::Time::time() << " s\n";
        window->SetKeyListener(nullptr);
        gui.reset();
        engine::RenderSystem::Get().Detach();
    }
    engine::Log::SetFile({});
    return code;
}

}  // namespace arena
