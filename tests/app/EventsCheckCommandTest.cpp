#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "app/commands/BalanceCommand.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

struct Outcome {
    int code = 0;
    std::string out, err;
};

Outcome Stackarena(const std::vector<std::string>& args) {
    Outcome run;
    std::ostringstream out, err;
    run.code = RunStackArena(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

/// Every analytics log in `folder` passes the check: the catalogue and what the game wrote agree.
/// Takes any folder of logs (a `--matches` run's, a balance run's).
void ExpectCleanLogs(const std::filesystem::path& folder) {
    const Outcome check = Stackarena({"events", "check", folder.string()});
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    EXPECT_EQ(check.out.rfind("events check: clean, ", 0), 0u) << check.out;
}

}  // namespace

// Two runs on one data folder, so the sequence rules hold across processes as well: the level
// after a win starts one higher in the next run too.
TEST(EventsCheckCommand, TheLogsOfFreshRunsAreClean) {
    testsupport::TempDir data;
    // one-bot seeds whose first matches are wins, the last of the first run's included
    for (auto [seed, matches] : {std::pair{"5", "2"}, std::pair{"6", "1"}}) {
        const Outcome run = Stackarena({"--headless", "--matches", matches, "--seed", seed, "--bots", "1",
                                        "--match-time", "60", "--data-dir", data.path().string()});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_NE(run.out.find("  win  "), std::string::npos) << "a win, so the level-after-a-win rule is met\n"
                                                               << run.out;
    }
    ExpectCleanLogs(data.path() / "analytics");
    // the data folder's analytics/ is the default
    const Outcome byDefault = Stackarena({"--data-dir", data.path().string(), "events", "check"});
    EXPECT_EQ(byDefault.code, 0) << byDefault.out << byDefault.err;
    EXPECT_NE(byDefault.out.find("clean, 2 logs in " + (data.path() / "analytics").string()), std::string::npos)
        << byDefault.out;
}

// A balance run keeps each match's logs in a folder of its own, each match a fresh install: the
// check walks the folders, and names the file and line of a damaged copy. Two installs' logs in
// one file break the once-per-install rule, which is why the folders are kept apart.
TEST(EventsCheckCommand, ABalanceRunsLogsAreCleanAndADamagedCopyIsNamed) {
    namespace fs = std::filesystem;
    testsupport::TempDir out, damaged;
    std::ostringstream runOut, runErr;
    ASSERT_EQ(RunBalanceCommand({"--levels", "0-1", "--bots", "2", "--seeds", "2", "--match-time", "6", "--jobs", "2",
                                 "--out", out.path().string()},
                                STACKARENA_BINARY, STACKARENA_ASSETS_DIR, runOut, runErr),
              0)
        << runErr.str();
    const fs::path logs = out.path() / "analytics";
    ExpectCleanLogs(logs);
    for (const char* match : {"0-2-1", "0-2-2", "1-2-1", "1-2-2"})
        EXPECT_TRUE(fs::is_regular_file(logs / match / "metrics.jsonl")) << match;

    const fs::path copy = damaged.path() / "analytics";
    fs::copy(logs, copy, fs::copy_options::recursive);
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto write = [](const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    const fs::path metrics = copy / "0-2-1" / "metrics.jsonl";
    std::string text = read(metrics);
    const std::string level1 = R"({"key":"level","type":"int32","value":1})";
    const size_t at = text.find(level1);
    ASSERT_LT(at, text.find('\n')) << "the first line starts level 1\n" << text;
    write(metrics, text.replace(at, level1.size(), R"({"key":"level","type":"int32","value":0})"));
    const fs::path appevents = copy / "1-2-2" / "appevents.jsonl";
    write(appevents, read(appevents) + read(copy / "1-2-1" / "appevents.jsonl"));

    std::ostringstream checkOut, checkErr;
    EXPECT_EQ(RunStackArena({"events", "check", copy.string()}, checkOut, checkErr), 1) << checkErr.str();
    EXPECT_EQ(checkOut.str(), metrics.string() + ":1: level_start: \"level\" 0 is below 1\n" + appevents.string() +
                                  ":7: fb_mobile_complete_registration: the registration is reported again (first at "
                                  "line 3)\n" +
                                  "events check: 2 problems in 8 logs in " + copy.string() + "\n");
}

TEST(EventsCheckCommand, ProblemsAreLinesOfFileLineEventAndRule) {
    testsupport::TempDir logs;
    logs.Write("metrics.jsonl",
               R"({"service":"metrics","call":"SendEventsBuffer","name":null,"params":null})" "\n"
               R"({"service":"metrics","call":"ReportEvent","name":"level_start","params":[{"key":"level","type":"int32","value":0}]})" "\n");
    logs.Write("tracker.jsonl", "{}\n");
    logs.Write("notes.txt", "not a log\n");
    const Outcome check = Stackarena({"events", "check", logs.path().string()});
    EXPECT_EQ(check.code, 1) << check.err;
    const std::string folder = logs.path().string();
    EXPECT_EQ(check.out, folder + "/metrics.jsonl:2: level_start: \"level\" 0 is below 1\n" + folder +
                             "/tracker.jsonl:1: -: not the log of a back-end this build knows (appevents, metrics, "
                             "engine)\n" +
                             "events check: 2 problems in 2 logs in " + folder + "\n");
}

TEST(EventsCheckCommand, UsageAndFoldersWithoutLogsExitTwo) {
    testsupport::TempDir empty;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"events"}, "usage: stackarena [--data-dir DIR] events check [FOLDER]"},
        {{"events", "list"}, "usage:"},
        {{"events", "check", "a", "b"}, "usage:"},
        {{"events", "check", (empty.path() / "missing").string()}, "is not a folder"},
        {{"events", "check", empty.path().string()}, "holds no back-end log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome check = Stackarena(c.args);
        EXPECT_EQ(check.code, 2);
        EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;
        EXPECT_EQ(check.out, "");
    }
}
