// Cost of opening a chest. The free timed chest of the shipped data is opened through the same
// code the game uses (price check, formula evaluation with TRIES and GOODS bound, weighted draw,
// grant into the profile, counters). The reference, measured in the same run, does the same work
// by hand over weights computed once in advance: the constant part's amount, a cumulative-weight
// draw, the drawn part's amount, the two grants and the two counter increases, into the same
// profile and chest state types. The ratio of the two shows what the general machinery (formulas,
// forced and pooled lists, nested-chest walk) costs. The simulator benchmark runs
// ChestSimulator over 10,000 openings and reports openings per second.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/TimeUtils.h"
#include "data/ChestsDataContainer.h"
#include "data/UserData.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"
#include "rewards/ChestOpening.h"
#include "rewards/ChestSimulator.h"

namespace {

using namespace arena;

/// The engine and the shipped design data, and a fixed epoch clock.
struct Shipped {
    engine::Engine engine;
    std::shared_ptr<GameStaticDataContainer> data;
    const ChestStaticData* freeTimed = nullptr;

    Shipped() {
        RegisterAllComponents();
        data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
        if (!data || !data->GetChestByIdent("free_timed")) throw std::runtime_error("no shipped free_timed chest");
        freeTimed = data->GetChestByIdent("free_timed").get();
        TimeUtils::SetClock([] { return 1'700'000'000.0; });
    }
    ~Shipped() { TimeUtils::SetClock(nullptr); }
};

void BM_OpenFreeTimedChest(benchmark::State& state) {
    Shipped shipped;
    UserData user;
    ChestsDataContainer chests;
    ChestOpening opening(*shipped.data, chests);
    opening.LogDraws = false;
    std::vector<UserItemData> rewards;
    engine::Random::InitState(4);
    for (auto _ : state) {
        opening.Open(*shipped.freeTimed, user, rewards);
        benchmark::DoNotOptimize(rewards.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenFreeTimedChest);

void BM_HandWrittenWeightedDraw(benchmark::State& state) {
    Shipped shipped;
    const ChestStaticData& chest = *shipped.freeTimed;
    const ChestPartItem& constant = *chest.ConstantReward().front();
    const auto& random = chest.RandomReward();
    // the formulas evaluated once, as they stand before any opening
    std::vector<float> cumulative;
    float total = 0;
    for (const auto& part : random) {
        const double weight = part->Expression()->Value();
        total += weight > 0 ? static_cast<float>(weight) : 0.0f;
        cumulative.push_back(total);
    }
    UserData user;
    ChestsDataContainer chests;
    engine::Random::InitState(4);
    for (auto _ : state) {
        user.AddItemAmount(constant.Type, constant.Ident, engine::Random::Range(constant.MinAmount, constant.MaxAmount));
        const float r = engine::Random::Range(0.0f, total);
        size_t pick = 0;
        while (pick + 1 < cumulative.size() && r > cumulative[pick]) ++pick;
        const ChestPartItem& part = *random[pick];
        const int32_t amount =
            part.MinAmount == part.MaxAmount ? part.MinAmount : engine::Random::Range(part.MinAmount, part.MaxAmount);
        user.AddItemAmount(part.Type, part.Ident, amount);
        chests.IncreaseChestPartCount(chest, part);
        chests.IncreaseChest(chest);
        benchmark::DoNotOptimize(amount);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandWrittenWeightedDraw);

void BM_SimulatorOpenings(benchmark::State& state) {
    Shipped shipped;
    constexpr int OPENINGS = 10000;
    double perSecond = 0;
    for (auto _ : state) {
        GameDynamicDataContainer root;
        const ChestSimulation result =
            ChestSimulator::Run(*shipped.data, *shipped.freeTimed, OPENINGS, 4, root.God(), root.Chests);
        perSecond = result.OpeningsPerSecond;
        benchmark::DoNotOptimize(result.Parts.data());
    }
    state.SetItemsProcessed(state.iterations() * OPENINGS);
    state.counters["simulator_openings_per_s"] = perSecond;
}
BENCHMARK(BM_SimulatorOpenings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
