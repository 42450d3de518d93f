#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/balance/BalanceJob.h"
#include "app/balance/BalanceRow.h"

namespace arena {

/// Plays the matches of a balance job in worker processes: each match is one run of the game
/// program, `PROGRAM --headless --matches 1 --level L --bots B --seed S --match-time T --player P`
/// in a data folder of its own (a new profile, as a fresh `--matches` run has), so a row of the
/// job is exactly the line that command prints. At most `jobs` run at once.
///
/// Progress goes to `progress`: a bar redrawn in place when `terminal`, else a plain line now and
/// then. SIGINT (Ctrl-C) stops the run: the workers still playing are ended and their matches
/// dropped; the finished ones are kept. A worker that fails stops new ones from starting; the
/// ones playing finish.
struct MatchWorkers {
    struct Options {
        std::filesystem::path program;
        std::filesystem::path assets;
        int jobs = 1;
        /// An existing folder for the workers' data folders, emptied as they finish.
        std::filesystem::path scratch;
        bool terminal = false;
    };
    struct Outcome {
        /// The finished matches, in the job's order.
        std::vector<BalanceRow> rows;
        bool interrupted = false;
        /// One line per failed worker: the match and the worker's own reason.
        std::vector<std::string> failures;
        /// Peak resident memory of the largest worker, KiB.
        long peakWorkerKiB = 0;
        double wallSeconds = 0.0;
    };

    static Outcome Play(const Options& options, const BalanceJob& job, const std::vector<BalanceJob::Match>& matches,
                        std::ostream& progress);
};

}  // namespace arena
