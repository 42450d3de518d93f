// The arena frame drawn through the GL device (Mesa llvmpipe off-screen, two raster threads) with
// 10 and 200 bots (also with the arena camera's colour grade and knock-out bursts flying),
// start-up to the first presented frame against a minimal SDL + GL program,
// and peak memory of a windowed run against the same program; the 10-bot frame with the GIF
// recorder on against the same frames with it paused. Counters: fps, ratio, MB, percent.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "app/RunStart.h"
#include "engine/Engine.h"
#include "engine/gif/GifRecorder.h"
#include "engine/object/Transform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Window.h"
#include "engine/reflect/JsonReader.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowConnection.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Screen.h"

extern char** environ;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// both programs write this once their first frame is on screen
constexpr const char* kFirstFrameLine = "first frame on screen";

struct Run {
    double seconds = 0;
    double exitSeconds = 0;  ///< SpawnUntilLine: until the program ended
    double peakMb = 0;
    bool ok = false;
};

// Peak resident memory of a live process in MB (its own address space's high-water mark).
double HighWaterMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Starts a program, waits for it and reports its wall time and peak resident memory. The peak
// is polled from /proc while it runs: the rusage of a spawned child also counts the parent's
// pages it shared before exec.
Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run r;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    for (;;) {
        const double mb = HighWaterMb(pid);
        r.peakMb = std::max(r.peakMb, mb);
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Starts a program with its stdout and stderr on a pipe and reports the wall time until it wrote
// a line holding `marker` (its first frame on screen), then waits for it to end. `ok` is false
// when the line never came or the program failed.
Run SpawnUntilLine(const std::vector<std::string>& args, const std::string& marker) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    Run r;
    if (pipe(fds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!spawned) {
        close(fds[0]);
        return r;
    }
    std::string text;
    bool seen = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (!seen && text.find(marker) != std::string::npos) {
            seen = true;
            r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// `level` -1 keeps the engine's start level; `effects` adds the match's main camera with its
// colour grade and keeps knock-out bursts flying (a new one every 12 frames, about six at once).
// `recorder`: a GIF recorder of the game's settings records in every other block of 60 frames
// and pauses in the others; the counter compares the median frame of the two kinds.
void ArenaFrame(benchmark::State& state, int bots, int level, bool effects = false, bool grade = true,
                bool recorder = false) {
    engine::EngineOptions options;
    options.deterministic = true;
    arena::RunStart start(options);
    engine::Engine& engine = start.engine();
    engine::Random::InitState(3);
    engine::WindowDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.vsync = false;
    std::string why;
    auto window = engine::Window::Create(desc, &why);
    auto device = window ? engine::RenderDevice::CreateGl(&why) : nullptr;
    if (!device) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::ConnectWindow(*window);
    engine::RenderSystem::Get().Attach(std::move(device));
    engine::SceneLoader::Build(engine::Json::parse(R"([
      {"template": "Prefabs/Arena/Floor", "name": "Floor", "scale": [6, 1, 6]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderNorth", "position": [0, 1, 30.5], "scale": [62, 2, 1]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderSouth", "position": [0, 1, -30.5], "scale": [62, 2, 1]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderEast", "position": [30.5, 1, 0], "scale": [1, 2, 60]},
      {"template": "Prefabs/Arena/Wall", "name": "BorderWest", "position": [-30.5, 1, 0], "scale": [1, 2, 60]}
    ])"),
                               "render bench", nullptr, true);
    auto bot = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/BotCharacter");
    auto part = engine::Resources::Load<engine::Prefab>("Prefabs/Parts/BasePart");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bots))));
    for (int i = 0; i < bots; ++i) {
        const float x = -27.0f + 54.0f * (i % side + 0.5f) / side;
        const float z = -27.0f + 54.0f * (i / side + 0.5f) / side;
        engine::GameObject* b = engine::Instantiate(*bot, engine::Vector3(x, 2.2f, z), engine::Quaternion::Euler(0, 37.0f * i, 0));
        b->set_name("Bot" + std::to_string(i));
        // twenty loose parts plus a few next to each bot, as in a busy match
        engine::Instantiate(*part, engine::Vector3(x + 1.2f, 0.45f, z), engine::Quaternion::identity());
    }
    for (int i = 0; i < 20; ++i)
        engine::Instantiate(*part, engine::Vector3(-20.0f + 2.0f * i, 0.45f, 5.0f), engine::Quaternion::identity());
    auto burst = engine::Resources::Load<engine::Prefab>("Prefabs/Effects/KnockOutBurst");
    if (effects)
        // the default view's pose, with the arena camera's grade
        engine::SceneLoader::Build(engine::Json::parse(R"([
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 16, -17], "rotation": [44.1, 0, 0],
           "components": [{"type": "Camera", "fieldOfView": 50},
                          {"type": "BrightnessEffect", "shader": "ColorGrade"},
                          {"type": "CameraColorGrade", "Settings": "ColorGrade"}]}
        ])"),
                                   "render bench", nullptr, true);
    if (effects && !grade)
        if (auto* camera = engine::Camera::main())
            if (auto* e = camera->gameObject()->GetComponent<engine::ImageEffect>()) e->set_enabled(false);
    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    renderer.SetDrawToWindow(true);  // as the windowed player draws
    if (level >= 0) engine::QualitySettings::SetQualityLevel(level);
    engine.Step(30);  // settle
    engine::GifRecorder* gif = nullptr;
    if (recorder) {
        // the recorder follows a camera: one over the arena, as the match's
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->set_tag("MainCamera");
        eye->transform()->set_position({0, 24, -26});
        eye->transform()->set_rotation(engine::Quaternion::LookRotation(engine::Vector3{0, -24, 26}));
        auto* camera = eye->AddComponent<engine::Camera>();
        gif = engine::GameObject::Create("Gif")->AddComponent<engine::GifRecorder>();
        gif->Setup(camera, nullptr, false, 400, 400, 12, 5.0f, 0, 100, 12);
    }
    std::vector<double> framesRecording, framesPaused;
    int64_t frame = 0;
    int particles = 0;
    for (auto _ : state) {
        const bool recording = gif && (frame / 60) % 2 == 0;
        if (gif && frame % 60 == 0) recording ? gif->Record() : gif->Pause();
        const auto began = std::chrono::steady_clock::now();
        if (effects && frame % 12 == 0) {
            const int i = static_cast<int>((frame / 12 * 7) % bots);
            const float x = -27.0f + 54.0f * (i % side + 0.5f) / side;
            const float z = -27.0f + 54.0f * (i / side + 0.5f) / side;
            engine::Instantiate(*burst, engine::Vector3(x, 0.8f, z), engine::Quaternion::identity());
        }
        engine.Step();
        particles += renderer.lastFrame().particles;
        // a render scale below 1 draws into the frame target, which the window copy stretches
        if (renderer.lastFrameInTarget())
            renderer.device().PresentToWindow(renderer.frameTarget(), renderer.frameWidth(), renderer.frameHeight(),
                                              window->drawableWidth(), window->drawableHeight());
        window->Swap();
        // waits for the frame so the time covers the drawing, not only its submission
        benchmark::DoNotOptimize(renderer.device().ReadPixels({}, 0, 0, 1, 1));
        ++frame;
        if (gif)
            (recording ? framesRecording : framesPaused)
                .push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    if (gif && !framesRecording.empty() && !framesPaused.empty()) {
        state.counters["recording_cost_pct"] = (Median(framesRecording) / Median(framesPaused) - 1.0) * 100.0;
        state.counters["frames_kept"] = static_cast<double>(gif->frames().size());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
    state.counters["renderers"] = renderer.lastFrame().renderers;
    state.counters["triangles"] = renderer.device().stats().triangles;
    if (effects)
        state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    engine::RenderSystem::Get().Detach();
}
void BM_ArenaFrame(benchmark::State& state) { ArenaFrame(state, static_cast<int>(state.range(0)), -1); }
BENCHMARK(BM_ArenaFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
void BM_ArenaFrameWithEffects(benchmark::State& state) {
    ArenaFrame(state, static_cast<int>(state.range(0)), -1, true);
}
BENCHMARK(BM_ArenaFrameWithEffects)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// the 10-bot frame with the GIF recorder recording and paused in turn (goal: at most 5 % more)
void BM_ArenaFrameRecordingGif(benchmark::State& state) { ArenaFrame(state, 10, -1, false, true, true); }
BENCHMARK(BM_ArenaFrameRecordingGif)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);
// the bursts and the camera without its grade: what the particles cost alone
void BM_ArenaFrameWithBursts(benchmark::State& state) {
    ArenaFrame(state, static_cast<int>(state.range(0)), -1, true, false);
}
BENCHMARK(BM_ArenaFrameWithBursts)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// the 10-bot frame at each quality level (second argument), lowest to highest
void BM_ArenaFrameAtLevel(benchmark::State& state) {
    ArenaFrame(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_ArenaFrameAtLevel)
    ->ArgsProduct({{10}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void BM_StartToFirstFrame(benchmark::State& state) {
    const std::string size[2] = {std::to_string(kWidth), std::to_string(kHeight)};
    const std::string dataDir = "/tmp/stackarena-renderbench";
    std::vector<double> game, reference, gameExit, referenceExit;
    for (auto _ : state) {
        const Run g = SpawnUntilLine({STACKARENA_BINARY, "--frames", "1", "--width", size[0], "--height", size[1],
                                      "--data-dir", dataDir},
                                     kFirstFrameLine);
        const Run r = SpawnUntilLine({REFERENCE_BINARY, size[0], size[1]}, kFirstFrameLine);
        if (!g.ok || !r.ok) {
            state.SkipWithError("a program failed to start");
            return;
        }
        game.push_back(g.seconds);
        reference.push_back(r.seconds);
        gameExit.push_back(g.exitSeconds);
        referenceExit.push_back(r.exitSeconds);
    }
    state.counters["game_ms"] = Median(game) * 1000;
    state.counters["reference_ms"] = Median(reference) * 1000;
    state.counters["ratio"] = Median(game) / Median(reference);
    // the whole run of one frame, shutting down included, for comparison with older figures
    state.counters["exit_ratio"] = Median(gameExit) / Median(referenceExit);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemory(benchmark::State& state) {
    const std::string dataDir = "/tmp/stackarena-renderbench";
    Run g, r;
    for (auto _ : state) {
        g = Spawn({STACKARENA_BINARY, "--frames", "300", "--width", std::to_string(kWidth), "--height",
                   std::to_string(kHeight), "--data-dir", dataDir});
        r = Spawn({REFERENCE_BINARY, std::to_string(kWidth), std::to_string(kHeight)});
    }
    if (!g.ok || !r.ok) {
        state.SkipWithError("a program failed to run");
        return;
    }
    state.counters["game_MB"] = g.peakMb;
    state.counters["reference_MB"] = r.peakMb;
    state.counters["extra_MB"] = g.peakMb - r.peakMb;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // the measured set-up: Mesa's software rasteriser on two threads, no display needed
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
