// Frame cost of the player loop: an empty world, then worlds of behaviours with a trivial
// Update and FixedUpdate. The reference is the same work done as plain virtual calls over a
// vector in this run (reference/PlainTickers), so the per-behaviour overhead of the loop reads
// as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "reference/PlainTickers.h"

namespace {

using engine::Behaviour;
using engine::Engine;
using engine::GameObject;

// Its two counters do double duty: they are the whole workload, and BM_BehaviourFrame reads them
// afterwards to confirm that the loop ran. DoNotOptimize keeps the increments from being compiled
// away.
class Trivial : public Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++updates); }
    void FixedUpdate() override { benchmark::DoNotOptimize(++fixedUpdates); }
};


/// One frame of the reference: 50 fixed steps per 60 frames, as the loop takes them.
void PlainFrame(std::vector<std::unique_ptr<PlainTicker>>& tickers, int64_t frame) {
    // Multiples of 6 take no fixed step: of frames 1 to 60, the ten frames 6, 12, ... 60 skip it,
    // which leaves 50.
    if (frame % 6 != 0)
        for (auto& t : tickers) t->FixedUpdate();
    for (auto& t : tickers) t->Update();
}

double PlainSecondsPerFrame(int count, int frames) {
    std::vector<std::unique_ptr<PlainTicker>> tickers;
    // Filled before the clock starts, so allocating the tickers stays out of the figure.
    for (int i = 0; i < count; ++i) tickers.push_back(MakePlainTicker());
    auto start = std::chrono::steady_clock::now();
    for (int f = 1; f <= frames; ++f) PlainFrame(tickers, f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

double SecondsPerFrame(Engine& eng, int frames) {
    auto start = std::chrono::steady_clock::now();
    eng.Step(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_EmptyFrame(benchmark::State& state) {
    Engine eng;
    for (auto _ : state) eng.Step(1);
    // One iteration is one frame, so kIsRate, which divides by the measured time, yields frames
    // per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame);

void BM_BehaviourFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine eng;
    eng.Step(60);
    // Has to be measured before the loop below adds components, since it is subtracted from
    // perFrame to leave only the behaviours' share.
    const double emptyFrame =
        SecondsPerFrame(eng, 20000);  // same engine, before the behaviours exist
    std::vector<Trivial*> behaviours;
    for (int i = 0; i < count; ++i)
        behaviours.push_back(GameObject::Create("B")->AddComponent<Trivial>());
    eng.Step(2);  // every Start has run

    int64_t frames = 0;
    // A clock of its own, because the seconds per frame are needed inside this function for the
    // subtraction.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        eng.Step(1);
        ++frames;
    }
    double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames);
    // The settling steps above may already have raised updates, so it can exceed frames but must
    // not fall below it. front() needs a count of at least 1.
    if (behaviours.front()->updates < frames) state.SkipWithError("the behaviours did not run");
    const double plainFrame = PlainSecondsPerFrame(count, 2000);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // For example, 120 us per frame less 20 us empty, over 1000 behaviours, gives 100 ns each.
    state.counters["ns_per_behaviour_frame"] = (perFrame - emptyFrame) / count * 1e9;
    // Both sides are whole-frame times for the same count, so no division by count is needed; 1.0
    // would mean no overhead over plain calls.
    state.counters["ratio_to_plain_calls"] = (perFrame - emptyFrame) / plainFrame;
    // PlainFrame's pattern gives 50 / 60, about 0.83; a value near that means both sides did the
    // same mix of calls.
    state.counters["fixed_steps_per_frame"] =
        static_cast<double>(behaviours.front()->fixedUpdates) /
        static_cast<double>(behaviours.front()->updates);
}
BENCHMARK(BM_BehaviourFrame)->Arg(1000)->Arg(10000);

/// The reference on its own.
void BM_PlainVirtualCallsReference(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainTicker>> tickers;
    for (int i = 0; i < count; ++i) tickers.push_back(MakePlainTicker());
    int64_t frame = 0;
    auto start = std::chrono::steady_clock::now();
    // Pre-increment starts at frame 1, as PlainSecondsPerFrame does, and leaves frame equal to the
    // number of frames run, the divisor below.
    for (auto _ : state) PlainFrame(tickers, ++frame);
    double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frame);
    state.counters["ns_per_behaviour_frame"] = perFrame / count * 1e9;
}
BENCHMARK(BM_PlainVirtualCallsReference)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever remains is a mistyped argument and
    // ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
