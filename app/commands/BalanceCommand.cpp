/*
 * Plays one shard of a balance job, or joins the folders of several shards into one result. Play
 * parses the flags, opens the output files, lets MatchWorkers play the shard and writes what
 * finished. Merge reads summary.json and matches.csv from each shard folder, checks that together
 * they hold the job's matches exactly once, and writes through the same BalanceFiles. Bad input
 * travels as a UsageError up to RunBalanceCommand, which prints it and returns kUsage. Failed
 * workers and failed writes are collected as text instead, so that the remaining results are still
 * written before kFailed is returned.
 */
#include "app/commands/BalanceCommand.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/BuildId.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/MatchRecord.h"
#include "app/OutputFile.h"
#include "app/balance/BalanceJob.h"
#include "app/balance/BalancePlot.h"
#include "app/balance/BalanceRow.h"
#include "app/balance/BalanceSummary.h"
#include "app/balance/MatchWorkers.h"
#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "game/GameStaticDataContainer.h"

namespace arena {

namespace fs = std::filesystem;

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
// The shell convention for a program ended by a signal: 128 plus 2, the number of SIGINT.
constexpr int kInterrupted = 130;

// The affinity mask counts the CPUs this process may run on, so a run pinned to 4 CPUs of a 16-CPU
// machine gets 4. hardware_concurrency may answer 0 when it does not know, hence the floor of 1.
int CoresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1u, std::thread::hardware_concurrency());
}

/// The design data's bot count, the default of --bots as for the matches.
int DefaultBots() {
    // An engine is made only when the process has none, and it goes away on return. It is declared
    // before `data`, so the loaded data is released first.
    std::optional<engine::Engine> ownEngine;
    if (!engine::Engine::Exists()) ownEngine.emplace();
    RegisterAllComponents();
    auto data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    if (!data) throw std::runtime_error("the design data \"StaticData\" could not be loaded (see the log above)");
    return static_cast<int>(data->GameParams.BotsCount);
}

/// The output folder, made when missing; throws UsageError naming it.
void MakeOutFolder(const fs::path& dir) {
    // A folder that already exists is no error for create_directories.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        throw UsageError("--out " + dir.string() + ": not a folder that can be made or written" +
                         (ec ? " (" + ec.message() + ")" : std::string()));
}

/// The five files of a balance folder, checked and opened before anything is played.
struct BalanceFiles {
    explicit BalanceFiles(const fs::path& dir)
        : csv("--out", dir / "matches.csv"),
          summary("--out", dir / "summary.json"),
          png("--out", dir / "balance.png"),
          svg("--out", dir / "balance.svg"),
          run("--out", dir / "run.json") {}
    OutputFile csv, summary, png, svg, run;

    /// Writes every file; the problems of those that failed, joined.
    std::string Write(const BalanceJob& job, int planned, const std::vector<BalanceRow>& rows, const std::string& runJson) {
        // A problem with one file does not stop the others: each is tried and the messages are
        // gathered. An empty result means that all went well.
        std::string problems;
        auto write = [&](OutputFile& file, const std::string& bytes) {
            std::string problem;
            if (!file.Write(bytes, &problem)) problems += (problems.empty() ? "" : "; ") + problem;
        };
        write(csv, WriteBalanceCsv(rows));
        write(summary, SummaryJson(job, planned, rows));
        // Drawing can fail as a whole. Then the two pictures are left out, while the table, the
        // summary and run.json are still written.
        try {
            const BalancePlot plot = DrawBalancePlot(job, rows);
            write(png, plot.png);
            write(svg, plot.svg);
        } catch (const std::runtime_error& e) {
            problems += (problems.empty() ? "" : "; ") + std::string(e.what());
        }
        write(run, runJson);
        return problems;
    }
};

// Throws for a file that cannot be opened, so a wrong shard folder given to Merge is reported as
// bad usage.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Play(const std::vector<std::string>& args, const fs::path& program, const fs::path& assetsRoot, std::ostream& out,
         std::ostream& err) {
    BalanceOptions o = BalanceOptions::Parse(args);
    // The design data is loaded only when --bots was not given.
    if (!o.botsGiven) o.job.bots = {DefaultBots()};
    // Set before the job is used or written: the build is part of what Merge compares between
    // shards.
    o.job.build = BuildId();
    if (o.jobs == 0) o.jobs = CoresAvailable();
    CommandLine player;
    player.player = o.job.player;
    // The loaded record is dropped at once; this is only a check. The workers load it themselves
    // from the --player value, and without this step a bad record would show up only as failed
    // matches.
    if (auto record = player.PlayerRecord()) {
        try {
            MatchRecord::Load(*record);
        } catch (const RecordError& e) {
            throw UsageError(std::string("--player ") + o.job.player + ": " + e.what());
        }
    }
    // The folder is made and the files are opened before the first match, so an unusable --out
    // ends the command before any playing time is spent.
    MakeOutFolder(o.out);
    BalanceFiles files(o.out);
    const std::vector<BalanceJob::Match> matches = o.job.Shard(o.shardIndex, o.shardCount);

    std::string scratchName = (fs::temp_directory_path() / "stackarena-balance-XXXXXX").string();
    // mkdtemp replaces the six X in place with a unique ending, so it needs the string's own
    // writable buffer; `scratchName` holds the real path only after this call.
    if (!mkdtemp(scratchName.data())) throw std::runtime_error("cannot make a scratch folder in " + fs::temp_directory_path().string());
    const fs::path scratch = scratchName;
    MatchWorkers::Options workers;
    workers.program = program;
    workers.assets = fs::absolute(assetsRoot);
    // No more workers than matches: 3 matches on 16 cores give 3. An empty shard still gives 1, so
    // the figure is never 0.
    workers.jobs = std::min<int>(o.jobs, std::max<size_t>(matches.size(), 1));
    workers.scratch = scratch;
    // Progress goes to `err`, so it is standard error that is asked about; `out` can be redirected
    // to a file without losing the bar.
    workers.terminal = isatty(STDERR_FILENO) == 1;
    const MatchWorkers::Outcome outcome = MatchWorkers::Play(workers, o.job, matches, err);
    // The error code form does not throw, so a leftover scratch folder cannot cost the results
    // that are written next.
    std::error_code ec;
    fs::remove_all(scratch, ec);

    nlohmann::ordered_json run;
    run["shard"] = std::to_string(o.shardIndex) + "/" + std::to_string(o.shardCount);
    run["jobs"] = workers.jobs;
    // Counts the matches of this shard, not of the whole job.
    run["matchesPlanned"] = matches.size();
    run["matchesPlayed"] = outcome.rows.size();
    run["interrupted"] = outcome.interrupted;
    run["failures"] = outcome.failures;
    run["wallSeconds"] = outcome.wallSeconds;
    run["matchesPerSecond"] = outcome.wallSeconds > 0 ? outcome.rows.size() / outcome.wallSeconds : 0.0;
    run["peakWorkerKiB"] = outcome.peakWorkerKiB;
    // Reached after an interruption or a failed worker too, with the rows that did finish.
    const std::string problems = files.Write(o.job, static_cast<int>(matches.size()), outcome.rows, run.dump(2) + "\n");

    out << SummaryTable(Summarise(outcome.rows));
    for (const std::string& failure : outcome.failures) err << "stackarena: balance: " << failure << "\n";
    if (!problems.empty()) err << "stackarena: balance: " << problems << "\n";
    // Tested before the failures, so a run that was both stopped and had a failed worker returns
    // 130.
    if (outcome.interrupted) {
        err << "stackarena: balance: stopped; " << outcome.rows.size() << " of " << matches.size()
            << " matches finished and written to " << o.out.string() << "\n";
        return kInterrupted;
    }
    return outcome.failures.empty() && problems.empty() ? 0 : kFailed;
}

// Works in three stages: read every shard into `rows`, walk the job's matches taking each one out
// of `rows`, then write. A refusal in the first two stages throws before the output folder is
// touched.
int Merge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    fs::path outDir = "balance-out";
    std::vector<fs::path> dirs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError("--out needs a folder");
            outDir = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            throw UsageError("balance merge: unknown flag " + args[i] + " (see --help)");
        } else {
            dirs.push_back(args[i]);
        }
    }
    if (dirs.empty()) throw UsageError("balance merge needs the shard folders (balance merge [--out DIR] DIR...)");

    std::optional<BalanceJob> job;
    fs::path firstDir;
    // Level, bots and seed identify a match. The folder is kept beside the row so that later
    // messages can name where it came from.
    std::map<std::tuple<int, int, uint32_t>, std::pair<BalanceRow, fs::path>> rows;
    for (const fs::path& dir : dirs) {
        const fs::path summaryFile = dir / "summary.json";
        BalanceJob shardJob;
        try {
            // The job is cut out of the summary and handed on as text. Two handlers follow because
            // the json library's exceptions do not derive from std::runtime_error.
            shardJob = BalanceJob::FromJson(nlohmann::json::parse(ReadWhole(summaryFile)).at("job").dump());
        } catch (const nlohmann::json::exception& e) {
            throw UsageError(summaryFile.string() + ": not a balance summary (" + e.what() + ")");
        } catch (const std::runtime_error& e) {
            throw UsageError(summaryFile.string() + ": " + e.what());
        }
        // The first folder sets the job and every later one must give the same JSON text.
        if (!job) {
            job = shardJob;
            firstDir = dir;
        } else if (shardJob.ToJson() != job->ToJson()) {
            throw UsageError(dir.string() + " holds another job than " + firstDir.string() + " (" + shardJob.ToJson() +
                             " against " + job->ToJson() + ")");
        }
        std::vector<BalanceRow> shardRows;
        try {
            shardRows = ReadBalanceCsv(ReadWhole(dir / "matches.csv"), (dir / "matches.csv").string());
        } catch (const UsageError&) {
            throw;
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what());
        }
        for (BalanceRow& r : shardRows) {
            const auto key = std::make_tuple(r.levelIndex, r.bots, r.seed);
            // try_emplace leaves an existing entry alone, so on a duplicate `it` still names the
            // folder that had the match first. Giving one folder twice is caught here as well, at
            // its first row.
            auto [it, added] = rows.try_emplace(key, r, dir);
            if (!added)
                throw UsageError("the match level " + std::to_string(r.levelIndex) + " bots " + std::to_string(r.bots) +
                                 " seed " + std::to_string(r.seed) + " is in both " + it->second.second.string() +
                                 " and " + dir.string());
        }
    }

    std::vector<BalanceRow> merged;
    int missing = 0;
    std::string firstMissing;
    // Walking the job and not the shards puts the merged rows in job order, whatever order the
    // folders were given in.
    for (const BalanceJob::Match& m : job->Matches()) {
        auto it = rows.find(std::make_tuple(m.levelIndex, m.bots, m.seed));
        if (it == rows.end()) {
            // Only the first missing match is described, but the count goes on to the end.
            if (missing++ == 0)
                firstMissing = "level " + std::to_string(m.levelIndex) + " bots " + std::to_string(m.bots) + " seed " +
                               std::to_string(m.seed);
            continue;
        }
        // The player is not part of the key, so it has to be compared separately.
        if (it->second.first.player != job->player)
            throw UsageError((it->second.second / "matches.csv").string() + ": the match level " +
                             std::to_string(m.levelIndex) + " bots " + std::to_string(m.bots) + " seed " +
                             std::to_string(m.seed) + " was played by '" + it->second.first.player + "', the job's player is '" + job->player + "'");
        merged.push_back(it->second.first);
        // What was matched is taken out, so anything still in `rows` after the loop belongs to no
        // match of the job.
        rows.erase(it);
    }
    if (!rows.empty()) {
        const auto& [key, stray] = *rows.begin();
        throw UsageError((stray.second / "matches.csv").string() + ": the match level " + std::to_string(std::get<0>(key)) +
                         " bots " + std::to_string(std::get<1>(key)) + " seed " + std::to_string(std::get<2>(key)) +
                         " is not one of the job's");
    }
    // Each match of the job was either merged or counted as missing, so the two add up to the
    // job's total: 90 merged and 10 missing are reported as 90 of 100.
    if (missing > 0)
        throw UsageError("the shards hold " + std::to_string(merged.size()) + " of the job's " +
                         std::to_string(merged.size() + missing) + " matches; missing " + std::to_string(missing) +
                         ", the first: " + firstMissing + " (a shard not given, or one that was stopped)");

    MakeOutFolder(outDir);
    BalanceFiles files(outDir);
    nlohmann::ordered_json run;
    std::vector<std::string> from;
    for (const fs::path& d : dirs) from.push_back(d.string());
    run["mergedFrom"] = from;
    run["matchesPlayed"] = merged.size();
    // Nothing is missing at this point, so the number planned equals the number of merged rows.
    const std::string problems = files.Write(*job, static_cast<int>(merged.size()), merged, run.dump(2) + "\n");
    out << SummaryTable(Summarise(merged));
    if (!problems.empty()) {
        err << "stackarena: balance merge: " << problems << "\n";
        return kFailed;
    }
    return 0;
}

}  // namespace

// "merge" counts only as the first argument and is cut off before the rest is passed on; every
// other argument list goes to Play. Only UsageError is turned into a status here, other exceptions
// pass on to the caller.
int RunBalanceCommand(const std::vector<std::string>& args, const fs::path& program, const fs::path& assetsRoot,
                      std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args.front() == "merge")
            return Merge(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
        return Play(args, program, assetsRoot, out, err);
    } catch (const UsageError& e) {
        err << "stackarena: " << e.what() << "\n";
        return kUsage;
    }
}

}  // namespace arena
