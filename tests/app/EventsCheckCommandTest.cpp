#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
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
