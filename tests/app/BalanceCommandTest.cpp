/*
 * Checks the balance job from its flags to its result files: how a job is split into shards, how
 * rows survive CSV, the summary's statistics, and whole runs with merging and interruption. Most
 * runs go through Balance(), which calls the command in this process and captures its exit code
 * and both output streams. The interrupt test spawns the real binary instead, since it needs a
 * process to signal. Result files go to temporary folders and are read back from there.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/balance/BalanceJob.h"
#include "app/balance/BalanceRow.h"
#include "app/balance/BalanceSummary.h"
#include "app/commands/BalanceCommand.h"
#include "support/TempDir.h"

using namespace arena;
namespace fs = std::filesystem;

// POSIX leaves this declaration to the program; posix_spawn below hands it on so that the child
// gets this process's environment.
extern char** environ;

namespace {

// Reads in binary so that the PNG comes back byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    int code = 0;
    std::string out, err;
};

// The arguments start after the word "balance", which only the spawned command line below has to
// include.
Outcome Balance(std::vector<std::string> args) {
    Outcome run;
    std::ostringstream out, err;
    run.code = RunBalanceCommand(args, STACKARENA_BINARY, STACKARENA_ASSETS_DIR, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// A small job: two levels, two seeds, two bots a match, short matches.
std::vector<std::string> SmallJob(const fs::path& out, std::vector<std::string> more = {}) {
    // Two levels times one bot count times two seeds makes 4 matches. Extra flags go at the end,
    // after the ones given here.
    std::vector<std::string> args{"--levels", "1-2", "--bots", "2", "--seeds", "2", "--match-time", "6",
                                  "--jobs",   "2",   "--out",  out.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// These files must be byte-identical between a whole run and its merged shards. run.json is not
// among them because it records the shard.
const char* const kComparedFiles[] = {"matches.csv", "summary.json", "balance.svg", "balance.png"};

}  // namespace

TEST(BalanceJob, ShardsAreDisjointEvenAndCoverTheJobInItsOrder) {
    BalanceJob job;
    job.firstLevel = 3;
    job.lastLevel = 5;
    job.bots = {5, 15};
    job.seeds = {1, 2, 7};
    // 3 levels x 2 bot counts x 3 seeds = 18 matches. Seeds change fastest, then bots, then
    // levels: index 2 still has the first bot count with seed 7, and index 3 moves on to 15 bots.
    const auto all = job.Matches();
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all.front().levelIndex, 3);
    EXPECT_EQ(all[3].bots, 15);
    EXPECT_EQ(all[2].seed, 7u);
    std::multiset<int> seen;
    for (int i = 1; i <= 4; ++i) {
        const auto shard = job.Shard(i, 4);
        // 18 matches over 4 shards is 4.5 each, so an even split gives every shard 4 or 5.
        EXPECT_GE(shard.size(), 4u);
        EXPECT_LE(shard.size(), 5u);
        for (const auto& m : shard) seen.insert(m.position);
    }
    // The multiset keeps repeats and the set drops them. Both having 18 entries means that no
    // match was left out and none landed in two shards.
    EXPECT_EQ(seen.size(), all.size());
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), all.size());
    EXPECT_EQ(BalanceJob::FromJson(job.ToJson()).ToJson(), job.ToJson());
}

TEST(BalanceJob, BadFlagsNameTheFlagAndValue) {
    // Each case pairs the arguments with a part of the expected message, not the whole of it. The
    // range 0-99999 with 100 seeds asks for 100000 x 100 = 10 million matches per bot count, far
    // over the limit.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--levels", "5-2"}, "--levels: '5-2' ends before it starts"},
        {{"--levels", "a-b"}, "--levels: 'a'"},
        {{"--levels", "1-2-3"}, "--levels: '1-2-3' is not A-B"},
        {{"--bots", "5,,10"}, "--bots: ''"},
        {{"--bots", "1001"}, "--bots: '1001'"},
        {{"--seeds", "3", "--seed", "4"}, "--seeds and --seed"},
        {{"--player", "wizard"}, "--player: 'wizard'"},
        {{"--match-time", "0"}, "--match-time: '0'"},
        {{"--shard", "5/4"}, "--shard: '5'"},
        {{"--shard", "2"}, "--shard: '2' is not I/N"},
        {{"--jobs", "0"}, "--jobs: '0'"},
        {{"--levels", "0-99999", "--seeds", "100"}, "at most 100000"},
        {{"--frames", "3"}, "unknown argument '--frames'"},
    };
    for (const auto& [args, fragment] : cases) {
        SCOPED_TRACE(fragment);
        try {
            // Parse has to throw. A normal return reaches ADD_FAILURE, and an exception of another
            // type escapes the handler and fails the test as well.
            BalanceOptions::Parse(args);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
    // The missing replay file is tested through the whole command, so this also covers how an
    // error turns into exit code 2 and a message on the error stream.
    const Outcome record = Balance({"--player", "replay:/no/such.rec", "--out", "/tmp"});
    EXPECT_EQ(record.code, 2);
    EXPECT_NE(record.err.find("--player replay:/no/such.rec"), std::string::npos) << record.err;
}

TEST(BalanceRow, CsvRoundTripsQuotedTextAndNamesTheBadLine) {
    // Picked to strain the format: the level name holds a comma and quotes, the player holds a
    // comma, and the seed 4000000000 is above the signed 32-bit maximum of 2147483647.
    BalanceRow odd{3, "Level, \"the\" one", 10, 4000000000u, "replay:a,b.rec", "win", 11, 80.625, "00ff00ff00ff00ff"};
    BalanceRow plain{0, "Level01", 5, 1, "expert", "timeout", 2, 180.0, "0123456789abcdef"};
    const std::string csv = WriteBalanceCsv({odd, plain});
    const auto back = ReadBalanceCsv(csv, "m.csv");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].levelName, odd.levelName);
    EXPECT_EQ(back[0].player, odd.player);
    EXPECT_EQ(back[0].seed, odd.seed);
    // Writing the rows again must give the same text, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(WriteBalanceCsv(back), csv);

    const std::pair<std::string, std::string> damaged[] = {
        {"1,L,2,3,average,draw,1,2.000,0123456789abcdef\n", "m.csv:2: result 'draw'"},
        {"1,L,2,3,average,win,1,2.000,xyz\n", "m.csv:2: state_hash 'xyz'"},
        {"1,L,2,3,average,win,1\n", "m.csv:2: has 7 fields"},
        {"1,\"L,2,3\n", "m.csv:2: a quoted field does not end"},
    };
    for (const auto& [line, fragment] : damaged) {
        try {
            ReadBalanceCsv(std::string(BALANCE_CSV_HEADER) + "\n" + line, "m.csv");
            ADD_FAILURE() << "read " << line;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(BalanceSummary, WilsonIntervalsAndQuartiles) {
    // values from the closed form, checked by hand
    const Rate none = WilsonRate(0, 10), half = WilsonRate(5, 10), all = WilsonRate(20, 20);
    EXPECT_NEAR(none.low, 0.0, 1e-9);
    // With z = 1.96, 0 of 10 gives an upper bound of z²/(n + z²) = 3.84/13.84 = 0.2775. A plain
    // normal interval would shrink to zero width here.
    EXPECT_NEAR(none.high, 0.2775, 1e-4);
    EXPECT_NEAR(half.low, 0.2366, 1e-4);
    EXPECT_NEAR(half.high, 0.7634, 1e-4);
    // The mirror case: 20 of 20 has the lower bound n/(n + z²) = 20/23.84 = 0.8389.
    EXPECT_NEAR(all.low, 0.8389, 1e-4);
    EXPECT_NEAR(all.high, 1.0, 1e-9);
    // No trials must give a rate of 0, not the NaN of 0/0.
    EXPECT_EQ(WilsonRate(0, 0).rate, 0.0);
    const std::vector<double> times{10, 20, 30, 40, 180};
    // The quantile sits at position q x (n - 1) of the sorted values: 0.25 x 4 = 1 gives 20.
    // Between two values it interpolates: 0.75 x 1 = 0.75 gives 10 + 0.75 x 10 = 17.5.
    EXPECT_DOUBLE_EQ(Quantile(times, 0.25), 20.0);
    EXPECT_DOUBLE_EQ(Quantile(times, 0.5), 30.0);
    EXPECT_DOUBLE_EQ(Quantile({10, 20}, 0.75), 17.5);
}

TEST(BalanceCommand, RowsAreTheMatchLinesAndMergedShardsEqualTheWholeRun) {
    testsupport::TempDir whole, first, second, merged, data;
    const Outcome run = Balance(SmallJob(whole.path()));
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* file : kComparedFiles) EXPECT_TRUE(fs::file_size(whole.path() / file) > 0) << file;
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(ReadFile(whole.path() / "balance.png").substr(1, 3), "PNG");
    EXPECT_NE(ReadFile(whole.path() / "balance.svg").find("<svg"), std::string::npos);
    const auto rows = ReadBalanceCsv(ReadFile(whole.path() / "matches.csv"), "matches.csv");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(run.out.find("    1  Level02"), std::string::npos) << run.out;
    const auto summary = nlohmann::json::parse(ReadFile(whole.path() / "summary.json"));
    EXPECT_EQ(summary["matchesPlayed"], 4);
    EXPECT_TRUE(summary["complete"].get<bool>());
    // There is one group per level here, as both levels share the bot count, and the two seeds
    // make 2 matches in each.
    EXPECT_EQ(summary["groups"].size(), 2u);
    EXPECT_EQ(summary["groups"][0]["matches"], 2);

    // a row is what the same match prints when played on its own, in this process
    const BalanceRow& r = rows[3];
    std::ostringstream out, err;
    ASSERT_EQ(RunStackArena({"--headless", "--matches", "1", "--level", std::to_string(r.levelIndex), "--bots", "2",
                             "--seed", std::to_string(r.seed), "--match-time", "6", "--data-dir", data.path().string()},
                            out, err),
              0)
        << err.str();
    char time[32];
    // The printed match line gives the time with two decimals, so the row's value is rounded the
    // same way before comparing.
    std::snprintf(time, sizeof time, "%.2f", r.gameTime);
    const std::string line = out.str().substr(0, out.str().find('\n'));
    EXPECT_EQ(line, "match 1  level " + std::to_string(r.levelIndex) + " \"" + r.levelName + "\"  bots 2  " + r.result +
                        "  knock-outs " + std::to_string(r.knockOuts) + "  time " + time + " s  hash " + r.stateHash);

    ASSERT_EQ(Balance(SmallJob(first.path(), {"--shard", "1/2", "--jobs", "1"})).code, 0);
    ASSERT_EQ(Balance(SmallJob(second.path(), {"--shard", "2/2"})).code, 0);
    EXPECT_EQ(ReadBalanceCsv(ReadFile(first.path() / "matches.csv"), "1").size(), 2u);
    // The second shard is named first on purpose: the merged files must follow the job's order,
    // not the order of the arguments.
    const Outcome joined = Balance({"merge", "--out", merged.path().string(), second.path().string(), first.path().string()});
    ASSERT_EQ(joined.code, 0) << joined.err;
    for (const char* file : kComparedFiles)
        EXPECT_TRUE(ReadFile(merged.path() / file) == ReadFile(whole.path() / file)) << file;
    EXPECT_NE(ReadFile(first.path() / "run.json").find("\"shard\": \"1/2\""), std::string::npos);

    // one shard alone, a shard twice, or shards of another job do not merge
    testsupport::TempDir other, out2;
    ASSERT_EQ(Balance({"--levels", "1", "--bots", "2", "--seed", "9", "--match-time", "6", "--out", other.path().string()}).code, 0);
    // The job's order is level 1 seeds 1 and 2, then level 2 seeds 1 and 2. Shard 1/2 already
    // lacks the second match, so shards do not cut the job into a first and a second half.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{first.path().string()}, "hold 2 of the job's 4 matches; missing 2, the first: level 1 bots 2 seed 2"},
        {{first.path().string(), first.path().string()}, "is in both"},
        {{first.path().string(), other.path().string()}, other.path().string() + " holds another job"},
        {{(first.path() / "nothing").string()}, "summary.json: cannot be read"},
    };
    for (const auto& [dirs, fragment] : refused) {
        std::vector<std::string> args{"merge", "--out", out2.path().string()};
        args.insert(args.end(), dirs.begin(), dirs.end());
        const Outcome m = Balance(args);
        EXPECT_EQ(m.code, 2) << fragment;
        EXPECT_NE(m.err.find(fragment), std::string::npos) << m.err;
    }
    // All refused merges share this output folder, so one check shows that none of them left a
    // result behind.
    EXPECT_FALSE(fs::exists(out2.path() / "matches.csv"));
}

TEST(BalanceCommand, SigintStopsTheWorkersAndKeepsTheFinishedMatches) {
    testsupport::TempDir out;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::vector<std::string> args{STACKARENA_BINARY, "--assets", STACKARENA_ASSETS_DIR, "balance", "--levels", "0",
                                  "--bots", "2", "--seeds", "6", "--match-time", "6", "--jobs", "1",
                                  "--out", out.path().string()};
    std::vector<char*> argv;
    // The pointers refer into the strings of args, which must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's error stream carries the progress lines into the pipe, while its standard output
    // is discarded so it can neither mix in nor block.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end, or the reads below would never see the end of the
    // stream.
    close(pipeFds[1]);
    // the plain progress lines: interrupt once the first match is in
    std::string seen;
    char buffer[256];
    // A progress line may arrive split over several reads, so the search runs over everything
    // received so far. The loop also ends if the child closes the stream early.
    while (seen.find("balance: 1/6 matches") == std::string::npos) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
    }
    kill(pid, SIGINT);
    // Draining keeps the child from blocking on a full pipe while it shuts down, and ends when the
    // last holder of the write end is gone.
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The process must exit by itself rather than be killed by the signal; 130 is the shell
    // convention 128 + 2 for SIGINT.
    ASSERT_TRUE(WIFEXITED(status)) << seen;
    EXPECT_EQ(WEXITSTATUS(status), 130) << seen;
    const auto rows = ReadBalanceCsv(ReadFile(out.path() / "matches.csv"), "matches.csv");
    EXPECT_GE(rows.size(), 1u);
    // Fewer than 6 rows proves that the run was really cut short; the summary must then say it is
    // incomplete and count just these rows.
    EXPECT_LT(rows.size(), 6u);
    const auto summary = nlohmann::json::parse(ReadFile(out.path() / "summary.json"));
    EXPECT_FALSE(summary["complete"].get<bool>());
    EXPECT_EQ(summary["matchesPlayed"], rows.size());
}
