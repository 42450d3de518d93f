/*
 * Makes tickers that count their own steps, handed out only through the base interface.
 */
#include "PlainTickers.h"

#include <benchmark/benchmark.h>

namespace {

struct PlainTrivial final : PlainTicker {
    int updates = 0;
    int fixedUpdates = 0;
    // Nothing reads the counters, so DoNotOptimize keeps the increments from being removed.
    void Update() override { benchmark::DoNotOptimize(++updates); }
    void FixedUpdate() override { benchmark::DoNotOptimize(++fixedUpdates); }
};

}  // namespace

std::unique_ptr<PlainTicker> MakePlainTicker() { return std::make_unique<PlainTrivial>(); }
