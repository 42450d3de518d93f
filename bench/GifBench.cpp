// The last 60 frames (400x400) of a real match, recorded by the game's GIF manager while the
// match is drawn off-screen at 1280x720, encoded by our recorder's encoder and, in the same run,
// by ImageMagick (`convert -delay 8 -loop 0`) and by ffmpeg (palettegen + paletteuse, one
// thread) from the same frames written as PNGs. Counters:
//   ratio_to_ffmpeg, ratio_to_imagemagick  our encode wall time over theirs (goal <= 1 for ffmpeg)
//   psnr_db, psnr_ffmpeg_db, psnr_imagemagick_db  decoded frames against the source, over RGB
//   bytes, bytes_ffmpeg, bytes_imagemagick  file sizes
//   main_thread_ms_per_frame  the recorder's share of the main thread per recorded frame at 720p
//                             (copy, read-back start, collecting finished reads), goal <= 0.5;
//                             each drawn frame is waited for first, as a windowed swap does
// The reference tools come with `tools/setup.sh --bench`; without them the benchmark says so.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/HeadlessGif.h"
#include "app/MatchRunner.h"
#include "app/RunStart.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/gif/GifEncoder.h"
#include "engine/gif/GifRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "services/gif/GifManager.h"
#include "support/GifDecode.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

extern "C" char** environ;

// Runs a program (no shell) and returns its wall time, or a negative number when it failed.
double RunTool(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double MeanPsnr(const fs::path& file, const std::vector<std::vector<uint8_t>>& upright, std::string& why) {
    testsupport::DecodedGif gif;
    if (!testsupport::DecodeGif(file, gif, why)) return -1;
    if (gif.frames.size() != upright.size()) {
        why = file.string() + ": " + std::to_string(gif.frames.size()) + " frames, not " + std::to_string(upright.size());
        return -1;
    }
    double sum = 0;
    for (size_t i = 0; i < upright.size(); ++i) sum += testsupport::PsnrDb(upright[i], gif.frames[i]);
    return sum / static_cast<double>(upright.size());
}

/// Plays one match drawn off-screen with the GIF manager recording; returns its last frames,
/// rows top-down, and the recorder's main-thread time per recorded frame.
bool RecordMatch(std::vector<std::vector<uint8_t>>& frames, int& width, int& height, double& mainMsPerFrame,
                 std::string& why) {
    const fs::path dataDir = fs::temp_directory_path() / ("stackarena-gifbench-" + std::to_string(::getpid()));
    engine::Application::SetDataFolder(dataDir);
    engine::EngineOptions options;
    options.deterministic = true;
    arena::RunStart start(options);
    engine::Engine& engine = start.engine();
    engine::Random::InitState(5);
    auto scripted = std::make_unique<engine::ScriptedPointer>();
    arena::Autopilot autopilot(*scripted);
    engine::InputSystem::Get().SetSource(std::move(scripted));
    auto gif = arena::HeadlessGif::Open(why);
    if (!gif) return false;
    // the recorder's two hooks run 10 before and 10 after the renderer's: each is timed
    // between its neighbours; a recorded frame is one the recorder asked to keep
    Clock::time_point before;
    double recorderSeconds = 0;
    long long recorded = 0;
    const int around[2] = {engine::RenderSystem::kHookOrder - 10, engine::RenderSystem::kHookOrder + 10};
    for (int order : around) {
        engine.AddHook(engine::LoopPhase::Render, order - 1, [&] { before = Clock::now(); });
        engine.AddHook(engine::LoopPhase::Render, order + 1,
                       [&] { recorderSeconds += std::chrono::duration<double>(Clock::now() - before).count(); });
    }
    engine.AddHook(engine::LoopPhase::Render, engine::RenderSystem::kHookOrder - 1, [&] {
        recorded += engine::GifRecorder::AnyCaptureDue();
    });
    // a windowed frame ends by waiting for the drawing (the swap); here a one-pixel read of the
    // drawn frame does that, so the recorder's time is its own and not the scene's drawing
    engine.AddHook(engine::LoopPhase::Render, engine::RenderSystem::kHookOrder + 5, [] {
        if (engine::SceneRenderer* renderer = engine::RenderSystem::CurrentRenderer())
            benchmark::DoNotOptimize(renderer->device().ReadPixels(renderer->frameTarget(), 0, 0, 1, 1));
    });
    std::ostringstream lines;
    arena::MatchRunner::Options run;
    run.matches = 1;
    run.matchSeconds = 60;
    arena::MatchRunner runner(run, &autopilot, lines);
    if (auto problem = start.LoadStartScene()) {
        why = *problem;
        return false;
    }
    while (!runner.done()) runner.Step();
    engine.Step();  // the last read-back
    auto* manager = arena::FindManager<arena::GifManager>();
    engine::GifRecorder* recorder = manager ? manager->currentRecorder() : nullptr;
    if (!recorder || recorder->frames().empty()) {
        why = "the match recorded nothing";
        return false;
    }
    width = recorder->width(), height = recorder->height();
    frames.clear();
    for (const auto& rows : recorder->frames()) {
        std::vector<uint8_t> upright(rows.size());
        const size_t stride = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(rows.begin() + static_cast<long>((height - 1 - y) * stride), stride,
                        upright.begin() + static_cast<long>(y * stride));
        frames.push_back(std::move(upright));
    }
    mainMsPerFrame = recorded ? recorderSeconds * 1000 / static_cast<double>(recorded) : 0;
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return true;
}

void BM_GifEncode(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    std::vector<std::vector<uint8_t>> frames;
    int width = 0, height = 0;
    double mainMs = 0;
    std::string why;
    if (!RecordMatch(frames, width, height, mainMs, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("stackarena-gifbench-frames-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (size_t i = 0; i < frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%03zu.png", i);
        stbi_write_png((dir / name).c_str(), width, height, 4, frames[i].data(), width * 4);
    }
    engine::GifEncodeOptions options;
    options.width = width, options.height = height;
    const fs::path ours = dir / "ours.gif", im = dir / "imagemagick.gif", ff = dir / "ffmpeg.gif";
    double oursSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!engine::GifEncoder::Write(frames, options, ours, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        oursSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(oursSeconds);
    }
    const double ffSeconds = RunTool({"ffmpeg", "-v", "error", "-y", "-threads", "1", "-framerate", "12", "-i",
                                      (dir / "f%03d.png").string(), "-filter_complex",
                                      "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-loop", "0", ff.string()});
    const double imSeconds = RunTool({"/usr/bin/convert", "-delay", "8", "-loop", "0", (dir / "f*.png").string(), im.string()},
                                     {"MAGICK_THREAD_LIMIT=1"});
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["encode_s"] = oursSeconds;
    state.counters["bytes"] = static_cast<double>(fs::file_size(ours));
    state.counters["psnr_db"] = MeanPsnr(ours, frames, why);
    state.counters["main_thread_ms_per_frame"] = mainMs;
    if (ffSeconds > 0) {
        state.counters["ratio_to_ffmpeg"] = oursSeconds / ffSeconds;
        state.counters["bytes_ffmpeg"] = static_cast<double>(fs::file_size(ff));
        state.counters["psnr_ffmpeg_db"] = MeanPsnr(ff, frames, why);
    }
    if (imSeconds > 0) {
        state.counters["ratio_to_imagemagick"] = oursSeconds / imSeconds;
        state.counters["bytes_imagemagick"] = static_cast<double>(fs::file_size(im));
        state.counters["psnr_imagemagick_db"] = MeanPsnr(im, frames, why);
    }
    if (ffSeconds <= 0 || imSeconds <= 0) state.SetLabel("a reference tool is missing: tools/setup.sh --bench");
    std::error_code ec;
    fs::remove_all(dir, ec);
}

BENCHMARK(BM_GifEncode)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
