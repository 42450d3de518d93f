/*
 * Drives the whole path from buying the ad-free product to interstitials going quiet, using the
 * managers themselves and a local ad network. The purchase goes through the shop and the chests
 * manager into the player's data root; the ads manager's disabled flag then follows the amount of
 * the no_ads resource held there. Time comes from a local variable, so the waiting period can be
 * passed without sleeping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/TimeUtils.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/DataAsset.h"
#include "rewards/AdsDisablerManager.h"
#include "rewards/ChestsManager.h"
#include "rewards/ShopManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/LocalAdsManager.h"
#include "support/LogCapture.h"

namespace arena {
namespace {

const char* const DATA = R"js({"type": "StaticDataContainer", "fields": {
    "AdsParams": {"InterstitialInterval": 30, "InterstitialStartSessionDelay": 60,
                  "AdsDisablerResource": "no_ads", "AdsDisablerChest": "no_ads_product"},
    "ResourcesStatic": [{"Ident": "no_ads"}],
    "ChestsStatic": [{"Ident": "no_ads_product", "Price": [{"Type": 2, "Ident": "no_ads_product", "Amount": 3}],
                      "Items": [{"Ident": "no_ads", "MinAmount": 1, "MaxAmount": 1}]}]}})js";

TEST(AdsDisabler, BuyingTheNoAdsProductSwitchesInterstitialsOff) {
    engine::Engine engine;
    testsupport::LogCapture log;
    double now = 1'700'000'000;
    TimeUtils::SetClock([&] { return now; });
    // Runs on every way out, including the early return of a failed ASSERT. The clock lambda
    // refers to the local now, and this object is declared after now, so the clock is dropped
    // before now goes away.
    struct ClockReset {
        ~ClockReset() { TimeUtils::SetClock(nullptr); }
    } clockReset;
    engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
    auto data = std::dynamic_pointer_cast<StaticDataContainer>(engine::DataAsset::LoadText(DATA, "ads.asset.json"));
    auto root = std::make_shared<DynamicDataContainer>();
    auto* registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
    registry->AddManager<LocalizationManager>();
    registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
    registry->AddManager<ChestsManager>();
    registry->AddManager(std::static_pointer_cast<IBaseManager>(root));
    registry->AddManager<ShopManager>();
    auto* ads = registry->AddManager<AdsManager>();
    int disabledChanges = 0;
    ads->OnInterstitialDisabledChanged.Subscribe([&] { ++disabledChanges; });
    auto* network = ads->AddManager<LocalAdsManager>();
    network->FramesToLoad = 0;
    // AddManager has already run Init once; this second call is what applies FramesToLoad.
    network->Init();
    auto* disabler = registry->AddManager<AdsDisablerManager>();

    // Exactly the 60 s of InterstitialStartSessionDelay. Showing must be possible before the
    // purchase, or the refusal after it would prove nothing.
    now += 60;
    ASSERT_TRUE(ads->CanShowInterstitial());
    disabler->BuyAdsDisabler();
    EXPECT_EQ(root->God().GetResourceAmount("no_ads"), 1);
    EXPECT_TRUE(ads->InterstitialDisabled());
    EXPECT_FALSE(ads->CanShowInterstitial());
    EXPECT_EQ(disabledChanges, 1);

    root->God().SetResourceAmount("no_ads", 0);
    EXPECT_FALSE(ads->InterstitialDisabled()) << "re-derived on every profile change";
}

}  // namespace
}  // namespace arena
