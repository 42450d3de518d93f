/*
 * Checks which event each TolmIntegrationManager method sends to the metrics service, down to
 * parameter names, order and value types. The Catalogue fixture installs a local reporter that
 * records the calls, builds the registry with both managers, and gives the tested one a clock the
 * test can move. The first two tests call a method and read the newest recorded report, while the
 * last one reads the log file the reporter writes, one JSON object per line. Level times depend on
 * the last LevelStart, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "services/sdk/LocalAnalyticsReporter.h"
#include "services/sdk/SdkCallLog.h"
#include "services/sdk/SdkClients.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

/// A registry with the analytics manager and the catalogue, a metrics stand-in and a clock.
class Catalogue : public ::testing::Test {
protected:
    // The data folder and the reporter are set before the managers are added, so nothing they send
    // goes elsewhere. The clock lambda reads the `now` member at each call, so a test moves time
    // by assigning to it.
    Catalogue() {
        engine::Application::SetDataFolder(dataDir.path());
        SdkClients::Current().SetAnalyticsReporter(metrics);
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        registry->AddManager<AnalyticsManager>();
        tolm = registry->AddManager<TolmIntegrationManager>();
        tolm->SetClock([this] { return now; });
    }
    // Lets go of the folder while dataDir, a member destroyed after this body, still exists.
    ~Catalogue() override { engine::Application::SetDataFolder({}); }

    /// The last event reported to the metrics service.
    const SdkCall& LastReport() const {
        // Searches from the end and skips calls that are not reports, such as those made while the
        // service is set up. It throws when none is found, because a reference return has no way
        // to say "nothing".
        const auto& calls = metrics->calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->call == "ReportEvent") return *it;
        throw std::runtime_error("nothing was reported");
    }

    testsupport::TempDir dataDir;
    engine::Engine engine;
    std::shared_ptr<LocalAnalyticsReporter> metrics = std::make_shared<LocalAnalyticsReporter>();
    GameManager* registry = nullptr;
    TolmIntegrationManager* tolm = nullptr;
    // Seconds, in the same unsigned 32-bit type as the level time; the wrap-around test depends on
    // that width.
    uint32_t now = 1'700'000'000u;
};

// Builds a std::string explicitly, so the expected value is held as text and not as whatever a
// bare pointer might convert to.
SdkValue S(const char* text) {
    return SdkValue(std::string(text));
}

}  // namespace

// The table is one running scenario and not a set of independent cases: the clock, the level start
// and the online flag carry over from row to row, so moving a row can change what the later ones
// must expect.
TEST_F(Catalogue, EveryEventCarriesItsParametersWithTheirTypesInOrder) {
    // Captured by reference, so a row that flips it changes the connection value of the rows after
    // it from 0 to 1.
    bool online = false;
    tolm->SetReachabilitySource([&] { return online; });
    // Both products must outlive the table, whose lambdas refer to them. The inapp_type is the
    // part of Ident after the last dot, here "noads"; an ident without a dot, such as "gems", is
    // used whole.
    ChestStaticData product;
    product.Ident = "com.stackarena.noads";
    ChestStaticData plain;
    plain.Ident = "gems";

    // The call is stored and run later inside the loop, so the clock and flag changes happen in
    // row order and not while the table is being built.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* name;
        SdkParams params;
    };
    // Levels come in counted from 0 and go out counted from 1, so index 4 is reported as 5, while
    // the largest int32 stays as it is because adding 1 would overflow. The win still reports 75
    // s, since no new level start came after the clock moved. A loss carries progress 0 and a win
    // 100. Prices arrive as double and leave as float, and 2.0 must stay a float although it is
    // whole. A missing placement is sent as NullString, not dropped, so the parameter count stays
    // the same.
    const std::vector<Case> cases = {
        {"level start", [&] { tolm->LevelStart(0); }, "level_start", {{"level", int32_t{1}}}},
        {"level lost after 75 s", [&] { now += 75; tolm->LevelFail(0, "base"); }, "level_finish",
         {{"level", int32_t{1}}, {"result", S("loose")}, {"time", uint32_t{75}}, {"skin_name", S("base")},
          {"progress", int32_t{0}}}},
        {"level won", [&] { tolm->LevelComplete(4, "base"); }, "level_finish",
         {{"level", int32_t{5}}, {"result", S("win")}, {"time", uint32_t{75}}, {"skin_name", S("base")},
          {"progress", int32_t{100}}}},
        {"the largest index does not overflow", [&] { tolm->LevelStart(std::numeric_limits<int32_t>::max()); },
         "level_start", {{"level", std::numeric_limits<int32_t>::max()}}},
        {"interstitial shown, offline", [&] { tolm->InterstitialShown(); }, "video_ads_watch",
         {{"ad_type", S("interstitial")}, {"placement", S("pre_level")}, {"result", S("watched")},
          {"connection", int32_t{0}}}},
        {"interstitial not available, online", [&] { online = true; tolm->InterstitialNotAvailable(); },
         "video_ads_available",
         {{"ad_type", S("interstitial")}, {"placement", S("pre_level")}, {"result", S("not_available")},
          {"connection", int32_t{1}}}},
        {"interstitial show", [&] { tolm->InterstitialShow(); }, "video_ads_started",
         {{"ad_type", S("interstitial")}, {"placement", S("pre_level")}, {"result", S("start")},
          {"connection", int32_t{1}}}},
        {"interstitial clicked", [&] { tolm->InterstitialClicked(); }, "video_ads_watch",
         {{"ad_type", S("interstitial")}, {"placement", S("pre_level")}, {"result", S("clicked")},
          {"connection", int32_t{1}}}},
        {"interstitial available", [&] { tolm->InterstitialAvailable(); }, "video_ads_available",
         {{"ad_type", S("interstitial")}, {"placement", S("pre_level")}, {"result", S("available")},
          {"connection", int32_t{1}}}},
        {"banner shown", [&] { tolm->BannerShown(); }, "video_ads_watch",
         {{"ad_type", S("banner")}, {"placement", S("pre_level")}, {"result", S("watched")},
          {"connection", int32_t{1}}}},
        {"rewarded shown", [&] { tolm->RewardedShown("double_reward"); }, "video_ads_watch",
         {{"ad_type", S("rewarded")}, {"placement", S("double_reward")}, {"result", S("watched")},
          {"connection", int32_t{1}}}},
        {"rewarded available", [&] { tolm->RewardedAvailable("chest"); }, "video_ads_available",
         {{"ad_type", S("rewarded")}, {"placement", S("chest")}, {"result", S("available")},
          {"connection", int32_t{1}}}},
        {"rewarded not available", [&] { tolm->RewardedNotAvailable("chest"); }, "video_ads_available",
         {{"ad_type", S("rewarded")}, {"placement", S("chest")}, {"result", S("not_available")},
          {"connection", int32_t{1}}}},
        {"rewarded show", [&] { tolm->RewardedShow("chest"); }, "video_ads_started",
         {{"ad_type", S("rewarded")}, {"placement", S("chest")}, {"result", S("start")},
          {"connection", int32_t{1}}}},
        {"rewarded clicked, no placement", [&] { tolm->RewardedClicked(std::nullopt); }, "video_ads_watch",
         {{"ad_type", S("rewarded")}, {"placement", NullString{}}, {"result", S("clicked")},
          {"connection", int32_t{1}}}},
        {"rate us", [&] { tolm->RateUsResult("level_10", 5); }, "rate_us",
         {{"show_reason", S("level_10")}, {"rate_result", int32_t{5}}}},
        {"skin unlock", [&] { tolm->SkinUnlock("hat", "crown", "chest"); }, "skin_unlock",
         {{"skin_type", S("hat")}, {"skin_name", S("crown")}, {"unlock_type", S("chest")}}},
        {"payment, dotted ident, whole price", [&] { tolm->OnBuyCompleted(product, "USD", 2.0); },
         "payment_succeed",
         {{"inapp_id", S("com.stackarena.noads")}, {"currency", S("USD")}, {"price", 2.0f},
          {"inapp_type", S("noads")}}},
        {"payment, ident without a dot", [&] { tolm->OnBuyCompleted(plain, "EUR", 0.99); }, "payment_succeed",
         {{"inapp_id", S("gems")}, {"currency", S("EUR")}, {"price", 0.99f}, {"inapp_type", S("gems")}}},
    };
    for (const Case& c : cases) {
        // Adds the row's description to a failure message, which would otherwise name only the
        // shared line in the loop.
        SCOPED_TRACE(c.what);
        c.call();
        // Fetched again for every row, after its call, so that it refers to the newest report.
        const SdkCall& report = LastReport();
        EXPECT_EQ(report.name, c.name);
        // Stops the test before the optional is dereferenced on the next line.
        ASSERT_TRUE(report.params.has_value());
        EXPECT_EQ(*report.params, c.params) << "names, order and value types";
    }
}

// Before any level start the stored time is 0. The duration is a plain unsigned subtraction with
// no clamp.
TEST_F(Catalogue, TimeIsUnsignedAndCountsFromTheLastLevelStart) {
    EXPECT_EQ(tolm->currentLevelStartTime(), 0u);
    tolm->LevelStart(2);
    EXPECT_EQ(tolm->currentLevelStartTime(), now);
    // (now - 5) - now is -5, which in 32 bits is 4294967296 - 5 = 4294967291, or 0xFFFFFFFB.
    now -= 5;  // the wall clock stepped back: the difference wraps as unsigned 32-bit arithmetic
    tolm->LevelComplete(2, "base");
    // Index 2 is "time", after "level" and "result".
    EXPECT_EQ((*LastReport().params)[2].second, SdkValue(uint32_t{0xFFFFFFFBu}));
}

// An absent text and an empty one have to stay distinguishable in the written log, and both keep
// the type "string".
TEST_F(Catalogue, AnAbsentStringIsNullInTheAnalyticsLogNotEmpty) {
    tolm->LevelStart(0);
    tolm->LevelFail(0, std::nullopt);
    tolm->SkinUnlock(std::nullopt, "", std::nullopt);

    // The lines are already in the file while the reporter is still alive; the test closes or
    // flushes nothing first.
    std::ifstream in(SdkCallLog::FilePath("metrics"));
    std::vector<nlohmann::json> reports;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // Other calls share the same file, so they are filtered out before the reports are counted
        // and indexed.
        if (j["call"] == "ReportEvent") reports.push_back(j);
    }
    // Guards the indexing below: 0 is the level start, 1 the failed level, 2 the skin unlock.
    ASSERT_EQ(reports.size(), 3u);
    // Position 3 is the skin name, after level, result and time.
    const nlohmann::json& fail = reports[1]["params"][3];
    EXPECT_EQ(fail["key"], "skin_name");
    EXPECT_EQ(fail["type"], "string");
    EXPECT_TRUE(fail["value"].is_null());
    // The unsigned type is written out by name, so a reader of the log can tell it from int32.
    EXPECT_EQ(reports[1]["params"][2]["type"], "uint32");
    const nlohmann::json& skin = reports[2]["params"];
    EXPECT_TRUE(skin[0]["value"].is_null());
    EXPECT_EQ(skin[1]["value"], "") << "an empty text stays an empty text";
    EXPECT_TRUE(skin[2]["value"].is_null());
}
