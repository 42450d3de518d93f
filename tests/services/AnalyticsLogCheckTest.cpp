/*
 * Tests a checker that reads analytics logs, one JSON record to a line, and returns problems with
 * line, event and broken rule. One test drives the game's managers and checks the log files they
 * leave; the others feed it text built by the helpers at the top. Int and Str make one parameter,
 * Report wraps a list of them into a line, and Start, Finish and Ad add a flush line, so those
 * three write two lines apiece. The expected line numbers are counted from that, so a helper that
 * writes more or fewer lines moves them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "services/analytics/AnalyticsCatalogue.h"
#include "services/analytics/AnalyticsLogCheck.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "support/TestDataRoot.h"

using namespace arena;

namespace {

// The check reads from a stream, hence the wrapper. The service passed here must match the one
// inside the records, or the check reports the line.
std::vector<AnalyticsLogProblem> CheckText(const std::string& service, const std::string& text) {
    std::istringstream in(text);
    return AnalyticsLogCheck::Check(service, in);
}

std::string Describe(const std::vector<AnalyticsLogProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += std::to_string(p.line) + ": " + p.event + ": " + p.what + "\n";
    return text;
}

// params goes in as raw JSON and name is not escaped, so a caller supplies valid JSON unless it
// means to damage the line. The closing newline matters: the check reports a last line without
// one.
std::string Report(const std::string& name, const std::string& params) {
    return R"({"service":"metrics","call":"ReportEvent","name":")" + name + R"(","params":)" + params + "}\n";
}

std::string Flush() { return R"({"service":"metrics","call":"SendEventsBuffer","name":null,"params":null})" "\n"; }

// Takes a long long so that a test can write numbers outside the declared type, such as
// 3,000,000,000 under int32. The type is only text here; nothing ties it to the value.
std::string Int(const char* key, long long value, const char* type = "int32") {
    return std::string(R"({"key":")") + key + R"(","type":")" + type + R"(","value":)" + std::to_string(value) + "}";
}

std::string Str(const char* key, const std::string& value) {
    return std::string(R"({"key":")") + key + R"(","type":"string","value":")" + value + "\"}";
}

std::string Start(int level) { return Report("level_start", "[" + Int("level", level) + "]") + Flush(); }

// result and progress are independent, which lets a case pair "win" with 0; the check wants 100
// for a win and accepts 0 for "loose". It also reports parameters out of order, so keep the
// sequence below.
std::string Finish(int level, const char* result, int progress, long long time = 30) {
    return Report("level_finish", "[" + Int("level", level) + "," + Str("result", result) + "," +
                                      Int("time", time, "uint32") + "," + Str("skin_name", "base") + "," +
                                      Int("progress", progress) + "]") +
           Flush();
}

std::string Ad(const char* name, const char* type, const char* placement, const char* result, int connection = 1) {
    return Report(name, "[" + Str("ad_type", type) + "," + Str("placement", placement) + "," + Str("result", result) +
                            "," + Int("connection", connection) + "]") +
           Flush();
}

std::string AppEvent(const std::string& name) {
    return R"({"service":"appevents","call":"LogAppEvent","name":")" + name + R"(","params":null})" "\n";
}

}  // namespace

// The sender and the check read one table: everything the game can send, through the installed
// back-ends and the names-only one, is clean.
TEST(AnalyticsLogCheck, EverythingTheGameSendsIsClean) {
    testsupport::ScopedDataFolder dataDir;
    engine::Engine engine;
    auto* registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
    auto* analytics = registry->AddManager<AnalyticsManager>();
    analytics->AddManager<EngineAnalyticsManager>();
    auto* tolm = registry->AddManager<TolmIntegrationManager>();
    uint32_t now = 1'700'000'000u;
    // The lambda holds now by reference, so adding 40 below moves the manager's clock between the
    // start and the end of a level without waiting.
    tolm->SetClock([&now] { return now; });
    engine.Step(3);  // the app-events stand-in is ready

    ChestStaticData product;
    // The check derives the product type from the ident: as "com.arena.gems" must give "gems",
    // this one must give "noads".
    product.Ident = "com.stackarena.noads";
    analytics->SendRegistrationCompleted();
    // A level of 0 in the log would be reported as below 1, so a clean result also shows that
    // starting level 0 does not write 0.
    tolm->LevelStart(0);
    now += 40;
    tolm->LevelComplete(0, "base");
    tolm->LevelStart(1);
    tolm->LevelStart(1);  // an unresolved match sends no finish
    // std::nullopt here and below stands for an argument the caller does not have; whatever the
    // manager writes for it has to pass the check as well.
    tolm->LevelFail(1, std::nullopt);
    // A win fixes the next level but a loss does not, so this jump from level 1 is accepted. The
    // calls here exercise the top of the int32 range, 2,147,483,647, where one more would not fit.
    tolm->LevelStart(std::numeric_limits<int32_t>::max() - 1);
    tolm->LevelComplete(std::numeric_limits<int32_t>::max() - 1, "base");
    tolm->LevelStart(std::numeric_limits<int32_t>::max());
    tolm->InterstitialAvailable();
    tolm->InterstitialNotAvailable();
    tolm->InterstitialShow();
    tolm->InterstitialShown();
    tolm->InterstitialClicked();
    tolm->BannerShown();
    tolm->RewardedAvailable("chest");
    tolm->RewardedNotAvailable(std::nullopt);
    tolm->RewardedShow("chest");
    tolm->RewardedShown("chest");
    tolm->RewardedClicked("chest");
    tolm->RateUsResult(std::nullopt, 4);
    tolm->SkinUnlock("hat", std::nullopt, "chest");
    tolm->OnBuyCompleted(product, "USD", 1.99);
    tolm->OnBuyCompleted(product, std::nullopt, 3.0);
    analytics->SendEvent(AnalyticsCatalogue::Build(CatalogueEventId::ReplayShareStarted));
    analytics->SendEvent(AnalyticsCatalogue::Build(CatalogueEventId::ReplayShareCompleted));
    analytics->SendTutorialCompleted();
    engine.Step(1);

    for (const char* service : {"metrics", "appevents", "engine"}) {
        SCOPED_TRACE(service);
        // Opened while the engine and managers still exist, so the records have to be in the files
        // by now. Without the open check, a log that was not created could pass for one without
        // problems.
        std::ifstream in(dataDir.path() / "analytics" / (std::string(service) + ".jsonl"));
        ASSERT_TRUE(in.is_open());
        const auto problems = AnalyticsLogCheck::Check(service, in);
        EXPECT_TRUE(problems.empty()) << Describe(problems);
    }
}

// Exactly one problem is expected for each log, so a fault must not set off further reports.
// Several logs hold a report with no flush after it, which is therefore not a problem in itself.
TEST(AnalyticsLogCheck, ADamagedLogNamesTheLineTheEventAndTheRule) {
    struct Case {
        const char* what;
        const char* service;
        std::string log;
        size_t line;
        // "-" stands where no event is named: lines that cannot be read, and records whose service
        // or call is wrong.
        const char* event;
        const char* rule;
    };
    const std::string win1 = Start(1) + Finish(1, "win", 100);  // lines 1-4
    // Some inputs are derived. 4,294,967,290 is 2^32 - 6, which is what -6 becomes as a uint32, so
    // it is reported as a negative span. The replace calls swap a type name inside finished JSON:
    // 8 is the length of uint32 with both quotes, 6 that of string without them. The doubled
    // backslash in the control character case puts a JSON escape in the log, and the expected
    // event shows the name quoted and still escaped.
    const std::vector<Case> cases = {
        {"not JSON", "metrics", Start(1) + "{\"service\":\n", 3, "-", "not JSON"},
        {"cut off at the end", "metrics", Start(1) + R"({"service":"metrics","call":"Send)", 3, "-",
         "the last line has no line end"},
        {"a whole last line without its end", "metrics", Start(1) + Flush().substr(0, Flush().size() - 1), 3, "-",
         "no line end"},
        {"nested without end", "metrics", std::string(5000, '[') + "\n", 1, "-", "nested deeper"},
        {"an empty line", "metrics", Start(1) + "\n", 3, "-", "empty line"},
        {"a line of the wrong service", "metrics",
         R"({"service":"engine","call":"SendEventsBuffer","name":null,"params":null})" "\n", 1, "-",
         "service \"engine\" in the log of \"metrics\""},
        {"an unknown call", "metrics", R"({"service":"metrics","call":"Flush","name":null,"params":null})" "\n", 1,
         "-", "unknown call \"Flush\""},
        {"an event outside the catalogue", "metrics", Report("level_restart", "[]"), 1, "level_restart",
         "not an event of the catalogue"},
        {"a parameter missing", "metrics", Report("level_start", "[]"), 1, "level_start",
         "parameter \"level\" missing"},
        {"a parameter too many", "metrics", Report("level_start", "[" + Int("level", 1) + "," + Int("score", 3) + "]"),
         1, "level_start", "unknown parameter \"score\""},
        {"a parameter twice", "metrics", Report("level_start", "[" + Int("level", 1) + "," + Int("level", 1) + "]"), 1,
         "level_start", "parameter \"level\" given twice"},
        {"parameters out of order", "metrics",
         Start(1) + Report("level_finish", "[" + Str("result", "win") + "," + Int("level", 1) + "," +
                                               Int("time", 3, "uint32") + "," + Str("skin_name", "base") + "," +
                                               Int("progress", 100) + "]"),
         3, "level_finish", "out of order"},
        {"a value of the wrong type", "metrics", Start(1) + Finish(1, "win", 100).replace(
                                                                Finish(1, "win", 100).find("\"uint32\""), 8, "\"int32\""),
         3, "level_finish", "parameter \"time\" typed \"int32\", expected uint32"},
        {"a text where a number goes", "metrics", Report("level_start", "[" + Str("level", "1").replace(
                                                                                  Str("level", "1").find("string"), 6,
                                                                                  "int32") + "]"),
         1, "level_start", "value \"1\" is not an int32"},
        {"an int32 out of range", "metrics", Report("level_start", "[" + Int("level", 3'000'000'000LL) + "]"), 1,
         "level_start", "is not an int32"},
        {"a negative time", "metrics", Start(1) + Finish(1, "loose", 0, -3), 3, "level_finish",
         "value -3 is negative"},
        {"a wrapped time", "metrics", Start(1) + Finish(1, "loose", 0, 4'294'967'290LL), 3, "level_finish",
         "negative span read as unsigned"},
        {"a level below 1", "metrics", Start(0), 1, "level_start", "\"level\" 0 is below 1"},
        {"an unknown result", "metrics", Start(1) + Finish(1, "draw", 0), 3, "level_finish",
         "\"result\" \"draw\" is neither"},
        {"progress against the result", "metrics", Start(1) + Finish(1, "win", 0), 3, "level_finish",
         "\"progress\" 0 with result \"win\", expected 100"},
        {"a finish without a start", "metrics", Finish(1, "loose", 0), 1, "level_finish", "a finish without a start"},
        {"a finish of another level", "metrics", Start(2) + Finish(3, "loose", 0), 3, "level_finish",
         "finishes level 3 after the start of level 2 (line 1)"},
        {"a start finished twice", "metrics", Start(2) + Finish(2, "loose", 0) + Finish(2, "loose", 0), 5,
         "level_finish", "a second finish of the start at line 1"},
        {"the level after a win is not one higher", "metrics", win1 + Start(1), 5, "level_start",
         "level 1 starts after the win at level 1 (line 3), expected 2"},
        {"an ad result its event does not send", "metrics", Ad("video_ads_started", "banner", "pre_level", "watched"),
         1, "video_ads_started", "no ad operation sends ad_type \"banner\" with result \"watched\""},
        {"an interstitial away from its placement", "metrics",
         Ad("video_ads_watch", "interstitial", "menu", "clicked"), 1, "video_ads_watch",
         "\"placement\" \"menu\" for ad_type \"interstitial\", expected \"pre_level\""},
        {"a connection flag of 2", "metrics", Ad("video_ads_available", "rewarded", "chest", "available", 2), 1,
         "video_ads_available", "\"connection\" 2 is neither 0 nor 1"},
        {"an absent fixed text", "metrics",
         Report("video_ads_watch", R"([{"key":"ad_type","type":"string","value":null},)" +
                                       Str("placement", "pre_level") + "," + Str("result", "watched") + "," +
                                       Int("connection", 0) + "]"),
         1, "video_ads_watch", "parameter \"ad_type\" value null is absent"},
        {"a product type not cut from its ident", "metrics",
         Report("payment_succeed", "[" + Str("inapp_id", "com.arena.gems") + "," + Str("currency", "USD") +
                                       R"(,{"key":"price","type":"float","value":0.99},)" + Str("inapp_type", "com") +
                                       "]"),
         1, "payment_succeed", "\"inapp_type\" \"com\", expected \"gems\""},
        {"parameters on an event without any", "metrics", Report("share:replay:started", "[]"), 1,
         "share:replay:started", "parameters on an event that takes none"},
        {"a control character in a name", "metrics", Report("level\\u001b[2J", "[]"), 1, "\"level\\u001b[2J\"",
         "not an event of the catalogue"},
        {"the registration reported twice", "appevents",
         AppEvent("fb_mobile_complete_registration") + AppEvent("level_start") +
             AppEvent("fb_mobile_complete_registration"),
         3, "fb_mobile_complete_registration", "the registration is reported again (first at line 1)"},
        {"an app event with its colons kept", "appevents", AppEvent("share:replay:started"), 1,
         "share:replay:started", "not an event of the catalogue"},
        {"parameters where names only go", "appevents",
         R"({"service":"appevents","call":"LogAppEvent","name":"level_start","params":[]})" "\n", 1, "level_start",
         "parameters on a back-end that takes names only"},
        {"a value to sum", "appevents",
         R"({"service":"appevents","call":"LogAppEvent","name":"level_start","valueToSum":1.5,"params":null})" "\n",
         1, "level_start", "a value to sum"},
        {"an unknown name on the engine's service", "engine",
         R"({"service":"engine","call":"CustomEvent","name":"level_begin","params":null})" "\n", 1, "level_begin",
         "not an event of the catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = CheckText(c.service, c.log);
        // Ends the whole test at the first case with another count, which also keeps problems[0]
        // below from reading an empty list.
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_EQ(problems[0].event, c.event);
        EXPECT_NE(problems[0].what.find(c.rule), std::string::npos) << problems[0].what;
    }
}

// The rules that hold over whole logs: a sound sequence passes, and every line of a bad one is
// read (a fault does not stop the check or shift the lines after it).
TEST(AnalyticsLogCheck, SequencesAreFollowedOverTheWholeLog) {
    // Level 2 is started twice, lost, started again and won: a repeated start and a retry after a
    // loss are both accepted, while the wins at 1 and 2 are followed by levels 2 and 3 as
    // required.
    const std::string sound = Start(1) + Finish(1, "win", 100) + Start(2) + Start(2) + Finish(2, "loose", 0) +
                              Start(2) + Finish(2, "win", 100) + Start(3);
    EXPECT_TRUE(CheckText("metrics", sound).empty()) << Describe(CheckText("metrics", sound));

    const std::string bad = "garbage\n" + Start(1) + "\n" + Finish(1, "win", 100) + Start(3);
    const auto problems = CheckText("metrics", bad);
    ASSERT_EQ(problems.size(), 3u) << Describe(problems);
    EXPECT_EQ(problems[0].line, 1u);
    EXPECT_EQ(problems[1].line, 4u);
    EXPECT_EQ(problems[2].line, 7u);
    EXPECT_NE(problems[2].what.find("expected 2"), std::string::npos);
}
