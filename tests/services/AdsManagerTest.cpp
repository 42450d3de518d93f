/*
 * Checks when the ads manager lets an ad through and which back-end shows it, using local ad
 * networks that answer after a set number of frames. Two independent timelines are at work: At
 * moves the clock for the quiet period and the interval, while engine.Step runs the frames on
 * which the networks load and report. An accepted show request is therefore only the start; the
 * shown counters and the interval move once a frame brings the report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/TimeUtils.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/DataAsset.h"
#include "services/ads/AdsManager.h"
#include "services/ads/LocalAdsManager.h"
#include "support/LogCapture.h"

namespace arena {
namespace {

// The flag is spliced in between two raw strings as the bare JSON word true or false, unquoted, so
// that it reads as a boolean.
std::string Data(bool resetOnRewarded) {
    return std::string(R"js({"type": "StaticDataContainer", "fields": {
        "AdsParams": {"InterstitialInterval": 30, "InterstitialStartSessionDelay": 60,
                      "ResetInterstitialShowTimeOnRewarded": )js") +
           (resetOnRewarded ? "true" : "false") + R"js(,
                      "AdsDisablerResource": "no_ads", "AdsDisablerChest": "no_ads_product"},
        "ResourcesStatic": [{"Ident": "no_ads"}],
        "ChestsStatic": [{"Ident": "no_ads_product", "Price": [{"Type": 2, "Ident": "no_ads_product", "Amount": 3}],
                          "Items": [{"Ident": "no_ads", "MinAmount": 1, "MaxAmount": 1}]}]}})js";
}

/// The registry with the data, an ads manager created at `start` on the epoch clock, and event
/// counters.
struct AdsRig {
    engine::Engine engine;
    testsupport::LogCapture log;
    double now = 1'700'000'000;
    GameManager* registry = nullptr;
    std::shared_ptr<DynamicDataContainer> root = std::make_shared<DynamicDataContainer>();
    AdsManager* ads = nullptr;
    int shown = 0, rewarded = 0, clicked = 0, bannerLoaded = 0, bannerShown = 0, disabledChanges = 0;

    explicit AdsRig(bool resetOnRewarded = false) {
        // Set before the ads manager is created: the quiet period counts from that moment, so the
        // start must be the rig's now and not the real time.
        TimeUtils::SetClock([this] { return now; });
        engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
        auto data = engine::DataAsset::LoadText(Data(resetOnRewarded), "ads.asset.json");
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        registry->AddManager<LocalizationManager>();
        registry->AddManager(std::static_pointer_cast<IBaseManager>(std::dynamic_pointer_cast<StaticDataContainer>(data)));
        registry->AddManager(std::static_pointer_cast<IBaseManager>(root));
        ads = registry->AddManager<AdsManager>();
        ads->OnInterstitialShown.Subscribe([this] { ++shown; });
        ads->OnRewardedShown.Subscribe([this] { ++rewarded; });
        ads->OnInterstitialClicked.Subscribe([this] { ++clicked; });
        ads->OnBannerLoaded.Subscribe([this] { ++bannerLoaded; });
        ads->OnBannerShown.Subscribe([this] { ++bannerShown; });
        ads->OnInterstitialDisabledChanged.Subscribe([this] { ++disabledChanges; });
    }
    // The clock lambda points to this rig, so it is cleared before the rig's members go.
    ~AdsRig() { TimeUtils::SetClock(nullptr); }

    LocalAdsManager* AddNetwork(int framesToLoad, int framesToShow = 1, int framesToClick = -1) {
        // the settings apply from Init, which AddManager runs
        auto* network = ads->AddManager<LocalAdsManager>();
        network->FramesToLoad = framesToLoad;
        network->FramesToShow = framesToShow;
        network->FramesToClick = framesToClick;
        // AddManager ran Init before these settings were made; running it again applies them.
        network->Init();
        return network;
    }
    // Counts from the rig's start and does not add to earlier calls: At(60) followed by At(89)
    // moves on by 29 s.
    void At(double secondsAfterStart) { now = 1'700'000'000 + secondsAfterStart; }
};

TEST(AdsPolicy, InterstitialsWaitOutTheQuietPeriodAndTheInterval) {
    AdsRig rig;
    rig.AddNetwork(0);
    rig.At(59);
    EXPECT_FALSE(rig.ads->CanShowInterstitial()) << "inside the quiet period";
    EXPECT_FALSE(rig.ads->ShowInterstitial());
    rig.At(60);
    EXPECT_TRUE(rig.ads->CanShowInterstitial());
    EXPECT_TRUE(rig.ads->ShowInterstitial());
    EXPECT_EQ(rig.ads->lastInterstitialShowTime(), 0u) << "only the shown report moves the time";
    // The shown report arrives on this frame and stamps the time at 60 s, so the 30 s interval
    // runs until 90.
    rig.engine.Step();
    EXPECT_EQ(rig.shown, 1);
    EXPECT_EQ(rig.ads->lastInterstitialShowTime(), 1'700'000'060u);
    rig.At(89);
    EXPECT_FALSE(rig.ads->CanShowInterstitial()) << "inside the interval";
    rig.At(90);
    EXPECT_TRUE(rig.ads->CanShowInterstitial()) << "the interval ends at exactly 30 s";
}

TEST(AdsPolicy, ARewardedVideoRestartsTheIntervalOnlyWhenSetTo) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        AdsRig rig(reset);
        rig.AddNetwork(0);
        // 100 s is past the quiet period and no interstitial has been shown, so only the rewarded
        // video can hold one back. With the reset on, 100 + 30 makes 130 the next allowed time.
        rig.At(100);
        EXPECT_TRUE(rig.ads->ShowRewarded());
        rig.engine.Step();
        EXPECT_EQ(rig.rewarded, 1);
        EXPECT_EQ(rig.ads->CanShowInterstitial(), !reset);
        rig.At(130);
        EXPECT_TRUE(rig.ads->CanShowInterstitial());
    }
}

TEST(AdsPolicy, TheFirstReadyBackEndShowsTheAd) {
    AdsRig rig;
    // Added first but needs 5 frames to load, and no frame has run when the ad is requested, so
    // the manager must pass it over for the second network.
    auto* slow = rig.AddNetwork(5);
    auto* quick = rig.AddNetwork(0);
    rig.At(60);
    bool slowShown = false, quickShown = false;
    slow->OnInterstitialShown.Subscribe([&] { slowShown = true; });
    quick->OnInterstitialShown.Subscribe([&] { quickShown = true; });
    EXPECT_TRUE(rig.ads->ShowInterstitial());
    rig.engine.Step();
    EXPECT_TRUE(quickShown);
    EXPECT_FALSE(slowShown);
    EXPECT_EQ(rig.shown, 1) << "relayed once";
}

TEST(AdsPolicy, DisablingAdsHidesBannersOnceAndKeepsRewardedVideos) {
    AdsRig rig;
    auto* network = rig.AddNetwork(0);
    EXPECT_TRUE(rig.ads->ShowBanner(BannerPlacementType::Bottom));
    rig.engine.Step();
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_EQ(rig.bannerShown, 1);

    rig.ads->SetInterstitialDisabled(true);
    EXPECT_FALSE(network->bannerVisible()) << "hidden at once";
    // Setting the same value again raises no second change event.
    rig.ads->SetInterstitialDisabled(true);
    EXPECT_EQ(rig.disabledChanges, 1);
    // Far past both waiting times, so that the disabled flag is the only thing left to refuse.
    rig.At(1000);
    EXPECT_FALSE(rig.ads->CanShowInterstitial());
    EXPECT_FALSE(rig.ads->ShowBanner(BannerPlacementType::Top));
    EXPECT_TRUE(rig.ads->CanShowRewarded());
}

TEST(AdsPolicy, WithoutABackEndNothingCanBeShownAndNothingIsRaised) {
    AdsRig rig;
    rig.At(1000);
    EXPECT_EQ(rig.ads->backEndCount(), 0u);
    EXPECT_FALSE(rig.ads->CanShowInterstitial());
    EXPECT_FALSE(rig.ads->ShowInterstitial());
    EXPECT_FALSE(rig.ads->CanShowRewarded());
    EXPECT_FALSE(rig.ads->ShowRewarded());
    EXPECT_FALSE(rig.ads->CanShowBanner(BannerPlacementType::Center));
    EXPECT_FALSE(rig.ads->ShowBanner(BannerPlacementType::Center));
    rig.engine.Step(5);
    // The counters only go up, so a zero sum means each one in it is zero.
    EXPECT_EQ(rig.shown + rig.rewarded + rig.bannerShown + rig.bannerLoaded + rig.disabledChanges, 0);
}

TEST(LocalAdNetwork, ReportsLoadedShownAndClickedAfterItsFrames) {
    AdsRig rig;
    // Loads in 3 frames, shows 2 frames after a request and clicks 1 frame after that. Steps do
    // not move the rig's clock, so the single At(60) below is enough for the manager to accept the
    // request later on.
    auto* network = rig.AddNetwork(3, 2, 1);
    rig.At(60);
    EXPECT_FALSE(network->CanShowInterstitial());
    rig.engine.Step(2);
    EXPECT_FALSE(network->CanShowInterstitial());
    EXPECT_EQ(rig.bannerLoaded, 0);
    rig.engine.Step();
    EXPECT_TRUE(network->CanShowInterstitial()) << "ready after 3 frames";
    EXPECT_EQ(rig.bannerLoaded, 1);

    EXPECT_TRUE(rig.ads->ShowInterstitial());
    EXPECT_FALSE(network->CanShowInterstitial()) << "one ad per load";
    rig.engine.Step();
    EXPECT_EQ(rig.shown, 0);
    rig.engine.Step();
    EXPECT_EQ(rig.shown, 1) << "shown 2 frames after the request";
    EXPECT_EQ(rig.clicked, 0);
    rig.engine.Step();
    EXPECT_EQ(rig.clicked, 1) << "clicked 1 frame later";
    // Ten frames cover the next 3-frame load; loading alone shows nothing, so the count stays at
    // 1.
    rig.engine.Step(10);
    EXPECT_EQ(rig.shown, 1);
    EXPECT_TRUE(network->CanShowInterstitial()) << "the next one loaded";
}

}  // namespace
}  // namespace arena
