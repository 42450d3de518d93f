// Throughput of the balance simulator's worker processes. The same job (8 level indexes x 10
// bots x 8 seeds, 40 game seconds at most a match, so most end at the same time and the last
// round leaves few workers idle) is played with 1, 2, 4 and 8 workers:
// matches per wall second for each, `parallel_efficiency` at J workers (J workers' rate over J
// times one worker's, measured in the same run), and the peak resident memory of the largest
// worker. On a machine with fewer free cores than J the efficiency reads the machine, not the
// pool.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/balance/BalanceJob.h"
#include "app/balance/MatchWorkers.h"

namespace {

using namespace arena;
namespace fs = std::filesystem;

double gOneWorkerRate = 0.0;

BalanceJob Job() {
    BalanceJob job;
    job.firstLevel = 0;
    job.lastLevel = 7;
    job.bots = {10};
    job.seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    job.matchTime = 40.0f;
    return job;
}

void BM_BalanceWorkers(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const BalanceJob job = Job();
    const auto matches = job.Matches();
    std::string scratch = (fs::temp_directory_path() / "balance-bench-XXXXXX").string();
    if (!mkdtemp(scratch.data())) throw std::runtime_error("no scratch folder");
    MatchWorkers::Options options;
    options.program = STACKARENA_BINARY;
    options.assets = STACKARENA_ASSETS_DIR;
    options.jobs = jobs;
    options.scratch = scratch;
    double played = 0.0, seconds = 0.0;
    long peakKiB = 0;
    for (auto _ : state) {
        const MatchWorkers::Outcome outcome = MatchWorkers::Play(options, job, matches, std::cerr);
        if (!outcome.failures.empty()) {
            state.SkipWithError(outcome.failures.front().c_str());
            break;
        }
        played += static_cast<double>(outcome.rows.size());
        seconds += outcome.wallSeconds;
        peakKiB = std::max(peakKiB, outcome.peakWorkerKiB);
        state.SetIterationTime(outcome.wallSeconds);
    }
    fs::remove_all(scratch);
    const double rate = seconds > 0.0 ? played / seconds : 0.0;
    if (jobs == 1) gOneWorkerRate = rate;
    state.counters["matches_per_second"] = rate;
    state.counters["peak_worker_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    if (gOneWorkerRate > 0.0) state.counters["parallel_efficiency"] = rate / (jobs * gOneWorkerRate);
}
// one worker first: the others are measured against it
BENCHMARK(BM_BalanceWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
