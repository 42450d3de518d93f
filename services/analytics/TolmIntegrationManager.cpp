#include "services/analytics/TolmIntegrationManager.h"

#include <limits>
#include <utility>

#include "core/GameManager.h"
#include "core/TimeUtils.h"
#include "data/chests/ChestStaticData.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsManager.h"

namespace arena {

using namespace engine;

namespace {

// the level number is the index plus one; the largest index keeps the largest number
int32_t LevelNumber(int32_t levelIndex) {
    return levelIndex == std::numeric_limits<int32_t>::max() ? levelIndex : levelIndex + 1;
}

}  // namespace

void TolmIntegrationManager::SetClock(std::function<uint32_t()> clock) {
    clock_ = std::move(clock);
}

void TolmIntegrationManager::SetReachabilitySource(std::function<bool()> reachable) {
    reachable_ = std::move(reachable);
}

void TolmIntegrationManager::Send(const std::string& name, AnalyticsParams params) const {
    // without a registry the analytics manager is as missing as without one registered
    AnalyticsManager* analytics = FindManager<AnalyticsManager>();
    if (!analytics) throw NotImplementedError("Can't find requested manager " + FullTypeName<AnalyticsManager>());
    analytics->SendEvent(AnalyticsEvent(name, std::move(params)));
}

void TolmIntegrationManager::LevelStart(int32_t levelIndex) {
    Send("level_start", {{"level", AnalyticsValue(LevelNumber(levelIndex))}});
    _currentLevelStartTime = clock_ ? clock_() : TimeUtils::EpochNow();
}

void TolmIntegrationManager::LevelFinish(int32_t levelIndex, const char* result, const Text& skinName,
                                         int32_t progress) {
    const uint32_t now = clock_ ? clock_() : TimeUtils::EpochNow();
    const uint32_t seconds = now - _currentLevelStartTime;  // unsigned arithmetic on purpose
    Send("level_finish", {{"level", AnalyticsValue(LevelNumber(levelIndex))},
                          {"result", AnalyticsValue(std::string(result))},
                          {"time", AnalyticsValue(seconds)},
                          {"skin_name", StringValue(skinName)},
                          {"progress", AnalyticsValue(progress)}});
}

void TolmIntegrationManager::LevelFail(int32_t levelIndex, const Text& skinName) {
    LevelFinish(levelIndex, "loose", skinName, 0);
}

void TolmIntegrationManager::LevelComplete(int32_t levelIndex, const Text& skinName) {
    LevelFinish(levelIndex, "win", skinName, 100);
}

int32_t TolmIntegrationManager::ConnectionFlag() const {
    return reachable_ && reachable_() ? 1 : 0;
}

void TolmIntegrationManager::AdEvent(const char* name, const char* adType, const Text& placement,
                                     const char* result) const {
    Send(name, {{"ad_type", AnalyticsValue(std::string(adType))},
                {"placement", StringValue(placement)},
                {"result", AnalyticsValue(std::string(result))},
                {"connection", AnalyticsValue(ConnectionFlag())}});
}

void TolmIntegrationManager::InterstitialAvailable() {
    AdEvent("video_ads_available", "interstitial", "pre_level", "available");
}
void TolmIntegrationManager::InterstitialNotAvailable() {
    AdEvent("video_ads_available", "interstitial", "pre_level", "not_available");
}
void TolmIntegrationManager::InterstitialShow() {
    AdEvent("video_ads_started", "interstitial", "pre_level", "start");
}
void TolmIntegrationManager::InterstitialShown() {
    AdEvent("video_ads_watch", "interstitial", "pre_level", "watched");
}
void TolmIntegrationManager::InterstitialClicked() {
    AdEvent("video_ads_watch", "interstitial", "pre_level", "clicked");
}
void TolmIntegrationManager::BannerShown() {
    AdEvent("video_ads_watch", "banner", "pre_level", "watched");
}
void TolmIntegrationManager::RewardedAvailable(const Text& placement) {
    AdEvent("video_ads_available", "rewarded", placement, "available");
}
void TolmIntegrationManager::RewardedNotAvailable(const Text& placement) {
    AdEvent("video_ads_available", "rewarded", placement, "not_available");
}
void TolmIntegrationManager::RewardedShow(const Text& placement) {
    AdEvent("video_ads_started", "rewarded", placement, "start");
}
void TolmIntegrationManager::RewardedShown(const Text& placement) {
    AdEvent("video_ads_watch", "rewarded", placement, "watched");
}
void TolmIntegrationManager::RewardedClicked(const Text& placement) {
    AdEvent("video_ads_watch", "rewarded", placement, "clicked");
}

void TolmIntegrationManager::RateUsResult(const Text& showReason, int32_t rateResult) {
    Send("rate_us", {{"show_reason", StringValue(showReason)}, {"rate_result", AnalyticsValue(rateResult)}});
}

void TolmIntegrationManager::SkinUnlock(const Text& skinType, const Text& skinName, const Text& unlockType) {
    Send("skin_unlock", {{"skin_type", StringValue(skinType)},
                         {"skin_name", StringValue(skinName)},
                         {"unlock_type", StringValue(unlockType)}});
}

void TolmIntegrationManager::OnBuyCompleted(const ChestStaticData& product, const Text& currency, double price) {
    const float price32 = static_cast<float>(price);
    const std::string& ident = product.Ident;
    const size_t dot = ident.rfind('.');
    const std::string type = dot == std::string::npos ? ident : ident.substr(dot + 1);
    Send("payment_succeed", {{"inapp_id", AnalyticsValue(ident)},
                             {"currency", StringValue(currency)},
                             {"price", AnalyticsValue(price32)},
                             {"inapp_type", AnalyticsValue(type)}});
}

}  // namespace arena
