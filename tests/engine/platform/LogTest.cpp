/*
 * Drives the process-wide log from outside and compares what its listeners hear with what ends up
 * in its file. The log's settings are static, so the fixture mutes stderr before a test and
 * afterwards removes the listeners, detaches the file and turns stderr back on. The tests point
 * the log at a path in a temporary folder, subscribe lambdas that write to locals of the test, or
 * do both. They then log a few lines and check the collected calls, the file read back line by
 * line, or both.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// A file that can't be opened gives an empty vector, so a missing log shows up as a wrong line
// count in the caller. getline drops the line break.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFixture : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // The listeners hold references to locals of a test body that has already returned, so they go
    // first, before another call could log to them. The file is detached while _folder, which
    // holds it, still exists.
    void TearDown() override {
        for (int id : _ids) Log::Unsubscribe(id);
        Log::SetFile({});
        Log::SetStderrEnabled(true);
    }
    // Remembers the id for TearDown. A test may also unsubscribe by itself; TearDown then passes
    // the same id to Log::Unsubscribe a second time.
    int Subscribe(Log::Listener listener) {
        int id = Log::Subscribe(std::move(listener));
        _ids.push_back(id);
        return id;
    }

    testsupport::TempDir _folder;

private:
    std::vector<int> _ids;
};

TEST_F(LogFixture, ListenersGetTypeAndBareMessageWhileTheFileGetsPrefixedLines) {
    struct Case {
        void (*write)(std::string_view);
        LogType type;
        std::string message;
        std::string line;
    };
    // The prefix depends on the type alone, not on the text: an error that already begins with
    // "Error: " carries it twice in the file, while Info gets none.
    const std::vector<Case> cases = {
        {&Log::Info, LogType::Info, "ServerManager.ForceSave", "ServerManager.ForceSave"},
        {&Log::Warning, LogType::Warning, "low disk", "Warning: low disk"},
        {&Log::Error, LogType::Error, "Error: nested", "Error: Error: nested"},
        {&Log::Info, LogType::Info, "", ""},
    };
    // Nothing here makes the folder "logs", so the line count below also depends on the log
    // creating it.
    std::filesystem::path file = _folder.path() / "logs" / "log.txt";
    Log::SetFile(file);
    std::vector<std::pair<LogType, std::string>> heard;
    Subscribe([&](LogType type, const std::string& message) { heard.emplace_back(type, message); });

    for (const Case& c : cases) c.write(c.message);

    // The file is read while it is still the log's target, so a line has to be visible to other
    // readers as soon as the write call returns.
    std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(heard.size(), cases.size());
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(heard[i].first, cases[i].type);
        EXPECT_EQ(heard[i].second, cases[i].message);
        EXPECT_EQ(lines[i], cases[i].line);
    }
}

TEST_F(LogFixture, DebugLinesReachNoSinkUntilTurnedOn) {
    std::filesystem::path file = _folder.path() / "log.txt";
    Log::SetFile(file);
    std::vector<std::pair<LogType, std::string>> heard;
    Subscribe([&](LogType type, const std::string& message) { heard.emplace_back(type, message); });

    Log::Debug("{\"_items\":[]}");
    EXPECT_TRUE(heard.empty());
    Log::SetDebugEnabled(true);
    Log::Debug("shown");
    // TearDown leaves the debug switch alone, so this also puts it back for the tests that follow.
    Log::SetDebugEnabled(false);
    Log::Debug("hidden again");

    EXPECT_EQ(heard, (std::vector<std::pair<LogType, std::string>>{{LogType::Debug, "shown"}}));
    EXPECT_EQ(ReadLines(file), std::vector<std::string>{"Debug: shown"});
}

TEST_F(LogFixture, SettingTheFileAgainAppendsInsteadOfTruncating) {
    std::filesystem::path file = _folder.path() / "log.txt";
    Log::SetFile(file);
    Log::Info("first run");
    // An empty path detaches the file. The next line goes missing from it, and setting the same
    // path again has to keep "first run".
    Log::SetFile({});
    Log::Info("not in the file");
    Log::SetFile(file);
    Log::Info("second run");
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"first run", "second run"}));
}

TEST_F(LogFixture, ALinkOrAPipeAtTheFileNameIsWarnedAboutAndNeverWrittenThrough) {
    testsupport::TempDir outside;
    const std::filesystem::path secret = outside.path() / "secret";
    std::ofstream(secret) << "keep\n";
    const std::filesystem::path link = _folder.path() / "log.txt";
    std::filesystem::create_symlink(secret, link);
    const std::filesystem::path pipe = _folder.path() / "pipe.txt";
    ::mkfifo(pipe.c_str(), 0600);
    std::vector<std::string> warnings;
    Subscribe([&](LogType type, const std::string& m) {
        if (type == LogType::Warning) warnings.push_back(m);
    });
    for (const std::filesystem::path& file : {link, pipe}) {
        SCOPED_TRACE(file.string());
        warnings.clear();
        Log::SetFile(file);  // a pipe without a reader must not hold the start up
        Log::Info("a line for the log");
        // SetFile and the Info call together may give one warning, so a refused file is not
        // complained about again for the next line.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(ReadLines(secret), std::vector<std::string>{"keep"});
}

TEST_F(LogFixture, UnsubscribingDuringDispatchTakesEffectAtOnce) {
    std::vector<std::string> calls;
    // Captured by reference: the first listener reads both ids when it runs, and by then both have
    // been assigned.
    int first = 0;
    int second = 0;
    first = Subscribe([&](LogType, const std::string& message) {
        calls.push_back("first:" + message);
        // The listener is removed while its own body runs, and that body goes on using its
        // captures, so the log has to keep the callable alive until it returns.
        Log::Unsubscribe(first);
        Log::Unsubscribe(second);
        Subscribe([&](LogType, const std::string& m) { calls.push_back("late:" + m); });
    });
    second = Subscribe([&](LogType, const std::string& m) { calls.push_back("second:" + m); });
    int third = Subscribe([&](LogType, const std::string& m) { calls.push_back("third:" + m); });

    Log::Info("a");
    Log::Info("b");
    Log::Unsubscribe(third);
    Log::Info("c");

    // the listener added during "a" hears only what follows; "second" never runs after removal
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first:a", "third:a", "third:b", "late:b", "late:c"}));
}

TEST_F(LogFixture, LinesFromManyThreadsArriveWholeAndComplete) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    std::filesystem::path file = _folder.path() / "log.txt";
    Log::SetFile(file);
    // Atomic, so the count holds whether or not the log calls its listeners one at a time.
    std::atomic<int> heard{0};
    Subscribe([&](LogType, const std::string&) { ++heard; });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                Log::Warning("thread " + std::to_string(t) + " line " + std::to_string(i) +
                             " with some padding to make interleaving visible");
            }
        });
    }
    // Joining first means that all 8 * 200 = 1600 lines have been written before the file and the
    // counter are read.
    for (std::thread& thread : threads) thread.join();

    std::vector<std::string> lines = ReadLines(file);
    EXPECT_EQ(heard.load(), kThreads * kLinesEach);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
    // Threads may mix in any order, but the lines of one thread must count up from 0. nextLine[t]
    // is the index due next from thread t, so a lost, doubled or swapped line breaks the match.
    std::vector<int> nextLine(kThreads, 0);
    for (const std::string& line : lines) {
        int thread = -1;
        int index = -1;
        // The start of the line is checked here and its end below, so a line cut short or run into
        // another fails one of the two.
        ASSERT_EQ(std::sscanf(line.c_str(), "Warning: thread %d line %d", &thread, &index), 2)
            << line;
        ASSERT_TRUE(line.ends_with(" with some padding to make interleaving visible")) << line;
        // The number was parsed from the file, so its range is checked before it indexes nextLine.
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        EXPECT_EQ(index, nextLine[thread]++) << "lines of one thread keep their order";
    }
}

}  // namespace
}  // namespace engine
