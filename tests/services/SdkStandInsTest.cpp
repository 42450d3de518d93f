#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "services/sdk/LocalAnalyticsReporter.h"
#include "services/sdk/LocalAppEventsClient.h"
#include "services/sdk/LocalEngineAnalyticsClient.h"
#include "services/sdk/SdkClients.h"
#include "support/LogCapture.h"
#include "support/TestDataRoot.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

// A file that is missing or cannot be opened gives an empty list, so the size checks also catch a
// log that was never written. The newline that ends the last line adds no extra entry.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SdkStandIns : public ::testing::Test {
protected:

    // For "metrics" this gives analytics/metrics.jsonl inside the test's data folder.
    std::filesystem::path LogFile(const std::string& service) const {
        return dataDir.path() / "analytics" / (service + ".jsonl");
    }

    // Declared before the engine, so the folder is in place when the engine starts and is removed
    // only after the engine is gone.
    testsupport::ScopedDataFolder dataDir;
    engine::Engine engine;
};

}  // namespace

TEST_F(SdkStandIns, EveryCallOfAnAnalyticsFlowIsOneTypedLineInItsServiceFile) {
    SdkClients& clients = SdkClients::Current();
    AnalyticsManager* analytics =
        engine::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    analytics->AddManager<EngineAnalyticsManager>();
    engine.Step(3);  // the default app-events stand-in is ready after three frames

    // The values probe the type handling: 4000000000 is above the int32 maximum of 2147483647, so
    // a signed conversion would show, and 0.1f has to print as 0.1 and not as the longer decimal
    // it becomes when widened to double.
    analytics->SendEvent(
        AnalyticsEvent("level_finish", AnalyticsParams{{"level", int32_t{1}},
                                                       {"result", std::string("win")},
                                                       {"time", uint32_t{4000000000u}},
                                                       {"price", 0.1f},
                                                       {"progress", int32_t{-5}}}));
    analytics->SendEvent(AnalyticsEvent("share:replay:started"));

    // Each report is followed at once by a buffer flush, so two events make four lines. An event
    // without parameters is written with null, not with an empty list.
    EXPECT_EQ(
        ReadLines(LogFile("metrics")),
        (std::vector<std::string>{
            R"({"service":"metrics","call":"ReportEvent","name":"level_finish","params":[)"
            R"({"key":"level","type":"int32","value":1},)"
            R"({"key":"result","type":"string","value":"win"},)"
            R"({"key":"time","type":"uint32","value":4000000000},)"
            R"({"key":"price","type":"float","value":0.1},)"
            R"({"key":"progress","type":"int32","value":-5}]})",
            R"({"service":"metrics","call":"SendEventsBuffer","name":null,"params":null})",
            R"({"service":"metrics","call":"ReportEvent","name":"share:replay:started","params":null})",
            R"({"service":"metrics","call":"SendEventsBuffer","name":null,"params":null})",
        }));
    // Init and ActivateApp come before the first event. This service gets share_replay_started,
    // with the colons replaced by underscores, and no parameters even for the event that had some.
    EXPECT_EQ(
        ReadLines(LogFile("appevents")),
        (std::vector<std::string>{
            R"({"service":"appevents","call":"Init","name":null,"params":null})",
            R"({"service":"appevents","call":"ActivateApp","name":null,"params":null})",
            R"({"service":"appevents","call":"LogAppEvent","name":"level_finish","params":null})",
            R"({"service":"appevents","call":"LogAppEvent","name":"share_replay_started","params":null})",
        }));
    // The same event keeps its colons here, so the renaming must stay confined to the app-events
    // path.
    EXPECT_EQ(
        ReadLines(LogFile("engine")),
        (std::vector<std::string>{
            R"({"service":"engine","call":"CustomEvent","name":"level_finish","params":null})",
            R"({"service":"engine","call":"CustomEvent","name":"share:replay:started","params":null})",
        }));

    // the in-memory record matches the file, call for call
    auto& reporter = dynamic_cast<LocalAnalyticsReporter&>(clients.analyticsReporter());
    // Two events with two calls each, matching the four lines of the metrics file.
    ASSERT_EQ(reporter.calls().size(), 4u);
    EXPECT_EQ(SdkCallLog::ToJsonLine(reporter.calls()[0]), ReadLines(LogFile("metrics"))[0]);
}

// Covers the optional fields of an app event and text that is not valid UTF-8, which a strict JSON
// writer would refuse.
TEST_F(SdkStandIns, ValueToSumIsWrittenOnlyWhenGivenAndBrokenTextStillGivesALine) {
    LocalAppEventsClient client;
    client.LogAppEvent("purchase", 2.5f, SdkParams{{"currency", std::string("EUR")}});
    // The byte 0xFF never occurs in valid UTF-8.
    client.LogAppEvent("bad\xff name", std::nullopt, std::nullopt);
    auto lines = ReadLines(LogFile("appevents"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              R"({"service":"appevents","call":"LogAppEvent","name":"purchase","valueToSum":2.5,)"
              R"("params":[{"key":"currency","type":"string","value":"EUR"}]})");
    // The bad byte becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD, and the
    // text around it is kept.
    EXPECT_EQ(lines[1],
              "{\"service\":\"appevents\",\"call\":\"LogAppEvent\",\"name\":\"bad\xEF\xBF\xBD "
              "name\",\"params\":null}");
    EXPECT_EQ(client.calls()[1].name, "bad\xff name") << "the record keeps the name as given";
}

// Uses no fixture because each case needs its own data folder, with the obstacle planted before
// the engine and the client exist.
TEST(SdkCallLogFiles, AnythingButARealFolderAndARegularFileIsWarnedAboutAndLeftAlone) {
    // what may be found in the data folder in place of analytics/<service>.jsonl
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing; both
        // folders come in as arguments.
        void (*plant)(const std::filesystem::path& data, const std::filesystem::path& outside);
    };
    const Case cases[] = {
        {"a plain file where the folder should be",
         [](const auto& data, const auto&) { std::ofstream(data / "analytics") << "not a folder"; }},
        {"a folder that is a link out of the data folder",
         [](const auto& data, const auto& outside) { std::filesystem::create_directory_symlink(outside, data / "analytics"); }},
        {"a file that is a link out of the data folder",
         [](const auto& data, const auto& outside) {
             std::filesystem::create_directory(data / "analytics");
             // The link target exists already, so an append that followed the link would succeed
             // and change the outside file.
             std::filesystem::create_symlink(outside / "engine.jsonl", data / "analytics" / "engine.jsonl");
         }},
        {"a pipe (opening it must not wait for a reader)",
         [](const auto& data, const auto&) {
             std::filesystem::create_directory(data / "analytics");
             ::mkfifo((data / "analytics" / "engine.jsonl").c_str(), 0600);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ScopedDataFolder data;
        testsupport::TempDir outside;
        outside.Write("engine.jsonl", "someone else's file\n");
        // Runs after the outside file is written and before the first call, so the client meets
        // the obstacle on its first attempt to open the log.
        c.plant(data.path(), outside.path());
        engine::Engine engine;
        testsupport::LogCapture log;
        LocalEngineAnalyticsClient client;
        // Two calls, to show that the second is still recorded but does not repeat the warning.
        client.CustomEvent("level_start");
        client.CustomEvent("level_end");
        EXPECT_EQ(client.calls().size(), 2u) << "the record is kept in memory";
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1) << "one warning per file";
        EXPECT_TRUE(log.Contains("could not append"));
        EXPECT_EQ(ReadLines(outside.path() / "engine.jsonl"), std::vector<std::string>{"someone else's file"});
        // The content check above catches an append through a link; this count catches a new file
        // created through the linked folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()), {}), 1);
    }
}

TEST_F(SdkStandIns, TheInMemoryRecordIsABoundedRecentWindowAndTheFileKeepsEverything) {
    // With room for 4 and 10 events recorded, events 0 to 5 drop out and 6 to 9 stay, while
    // totalRecorded still counts all 10.
    SdkCallLog small("bounded", 4);
    for (int i = 0; i < 10; ++i) small.Record("Call", "event " + std::to_string(i));
    ASSERT_EQ(small.calls().size(), 4u);
    EXPECT_EQ(small.calls().front().name, "event 6");
    EXPECT_EQ(small.calls().back().name, "event 9");
    EXPECT_EQ(small.totalRecorded(), 10u);
    EXPECT_EQ(ReadLines(LogFile("bounded")).size(), 10u);

    LocalEngineAnalyticsClient client;
    // Goes five past the default capacity, so a client built without an explicit limit has to drop
    // entries as well.
    for (size_t i = 0; i < SdkCallLog::kDefaultCapacity + 5; ++i) client.CustomEvent("tick");
    EXPECT_EQ(client.calls().size(), SdkCallLog::kDefaultCapacity) << "stand-ins are bounded too";
}

TEST_F(SdkStandIns, TheLogFileStaysOpenAndEveryLineIsFlushedAsWritten) {
    LocalEngineAnalyticsClient client;
    client.CustomEvent("first");
    // Reads through a separate stream while the client is still alive, so a line held back in a
    // buffer would be missing.
    EXPECT_EQ(ReadLines(LogFile("engine")).size(), 1u) << "flushed without closing";

    // a rotated file keeps receiving lines from the open handle
    std::filesystem::rename(LogFile("engine"), dataDir.path() / "analytics" / "engine.jsonl.1");
    // On POSIX systems a rename does not affect a file that is already open, so this line lands in
    // the renamed file, which then holds two.
    client.CustomEvent("second");
    EXPECT_FALSE(std::filesystem::exists(LogFile("engine"))) << "the file was reopened";
    EXPECT_EQ(ReadLines(dataDir.path() / "analytics" / "engine.jsonl.1").size(), 2u);

    // a new data folder gets its own file at the next call
    {
        // The client has to notice that the data folder changed: only the third line belongs here,
        // as the first two stay in the old folder.
        testsupport::ScopedDataFolder other;
        client.CustomEvent("third");
        EXPECT_EQ(ReadLines(other.path() / "analytics" / "engine.jsonl").size(), 1u);
    }
}

TEST_F(SdkStandIns, InitialisationFinishesAtTheStartOfTheConfiguredFrame) {
    struct Case {
        int frames;
        int stepsBeforeInit;
    };
    // The waits before Init show that the count starts at the Init call and not at construction.
    // For {5, 1}, one frame passes, Init is called at frame N, four more steps leave it pending,
    // and the fifth completes it at N + 5.
    const Case cases[] = {{1, 0}, {3, 0}, {3, 2}, {5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frames " + std::to_string(c.frames) + " after " +
                     std::to_string(c.stepsBeforeInit));
        LocalAppEventsClient client(LocalAppEventsClientDesc{c.frames});
        engine.Step(c.stepsBeforeInit);
        // Taken after the initial steps and right before Init, so the expected completion frame is
        // relative to the call.
        uint64_t startFrame = engine::Time::frameCount();
        std::vector<uint64_t> completedAt;
        client.Init([&] { completedAt.push_back(engine::Time::frameCount()); });
        // Init must not complete within the call itself, even when only one frame is configured.
        EXPECT_FALSE(client.IsInitialized());
        engine.Step(c.frames - 1);
        EXPECT_FALSE(client.IsInitialized());
        EXPECT_TRUE(completedAt.empty());
        engine.Step(1);
        EXPECT_TRUE(client.IsInitialized());
        EXPECT_EQ(completedAt, (std::vector<uint64_t>{startFrame + c.frames}));
        engine.Step(3);
        EXPECT_EQ(completedAt.size(), 1u) << "a completion runs once";
    }
    // A wait of zero frames is rejected when the client is constructed, before Init can be called.
    EXPECT_THROW(LocalAppEventsClient(LocalAppEventsClientDesc{0}), std::invalid_argument);
}

TEST_F(SdkStandIns, ReplacedClientNoLongerRunsItsPendingCompletion) {
    bool completed = false;
    auto client = std::make_shared<LocalAppEventsClient>();
    SdkClients::Current().SetAppEvents(client);
    client->Init([&] { completed = true; });
    // Passing null puts a local client back instead of leaving the slot empty, as the last check
    // shows.
    SdkClients::Current().SetAppEvents(nullptr);
    // Gives up the test's own reference, so the hook that still fires must cope with a client that
    // may no longer exist.
    client.reset();  // its frame hook stays with the engine
    // Five frames are more than the default three, so the completion would have run by now if it
    // were still pending.
    engine.Step(5);
    EXPECT_FALSE(completed);
    EXPECT_NE(dynamic_cast<LocalAppEventsClient*>(&SdkClients::Current().appEvents()), nullptr);
}

TEST(SdkClientsPerEngine, EachEngineStartsWithFreshLocalClients) {
    // Shared by both engines: the log files stay on disk between them, so the empty records below
    // cannot depend on a clean folder.
    testsupport::ScopedDataFolder dataDir;
    {
        engine::Engine first;
        SdkClients::Current().engineAnalytics().CustomEvent("from the first engine");
        // The replacement has the same type as the default, so the cast in the second block cannot
        // tell them apart. The call reported next can: a reporter carried over would have a
        // non-empty record.
        SdkClients::Current().SetAnalyticsReporter(std::make_shared<LocalAnalyticsReporter>());
        SdkClients::Current().analyticsReporter().ReportEvent("replaced", std::nullopt);
    }
    {
        engine::Engine second;
        // Pointer casts give null on a type mismatch, where a reference cast would throw, so the
        // assertions below can report it before anything is dereferenced.
        auto* engineClient =
            dynamic_cast<LocalEngineAnalyticsClient*>(&SdkClients::Current().engineAnalytics());
        auto* reporter =
            dynamic_cast<LocalAnalyticsReporter*>(&SdkClients::Current().analyticsReporter());
        auto* appEvents = dynamic_cast<LocalAppEventsClient*>(&SdkClients::Current().appEvents());
        ASSERT_NE(engineClient, nullptr);
        ASSERT_NE(reporter, nullptr);
        ASSERT_NE(appEvents, nullptr);
        EXPECT_TRUE(engineClient->calls().empty());
        EXPECT_TRUE(reporter->calls().empty());
    }
}
