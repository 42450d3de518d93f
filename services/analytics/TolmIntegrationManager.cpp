/*
 * Turns game happenings into catalogue events and hands them to the registered AnalyticsManager.
 * The reporting methods all end in Send; level ends pass through LevelFinish first and ad
 * happenings through AdEvent, which add what the catalogue fixes for that outcome or ad operation.
 * The one value carried from event to event is the start time, written by LevelStart and read by
 * LevelFinish, so a start has to come before a finish for the duration to mean anything. The clock
 * and the reachability source are optional and are called afresh whenever needed.
 */
#include "services/analytics/TolmIntegrationManager.h"

#include <utility>

#include "core/GameManager.h"
#include "core/TimeUtils.h"
#include "data/chests/ChestStaticData.h"
#include "services/analytics/AnalyticsCatalogue.h"
#include "services/analytics/AnalyticsManager.h"

namespace arena {

using namespace engine;

// An empty function brings TimeUtils::EpochNow back. Swapping clocks between a level's start and
// its finish makes the duration mix two time bases.
void TolmIntegrationManager::SetClock(std::function<uint32_t()> clock) {
    clock_ = std::move(clock);
}

void TolmIntegrationManager::SetReachabilitySource(std::function<bool()> reachable) {
    reachable_ = std::move(reachable);
}

// `values` carry no names, so they must come in the order the catalogue lists the parameters of
// `id`. A missing manager throws before any event is built.
void TolmIntegrationManager::Send(CatalogueEventId id, std::initializer_list<AnalyticsValue> values) const {
    // without a registry the analytics manager is as missing as without one registered
    AnalyticsManager* analytics = FindManager<AnalyticsManager>();
    if (!analytics) throw NotImplementedError("Can't find requested manager " + FullTypeName<AnalyticsManager>());
    analytics->SendEvent(AnalyticsCatalogue::Build(id, values));
}

void TolmIntegrationManager::LevelStart(int32_t levelIndex) {
    Send(CatalogueEventId::LevelStart, {AnalyticsValue(AnalyticsCatalogue::LevelNumber(levelIndex))});
    // Stamped after the send: if sending throws, the previous start time stays, and time spent in
    // the back-ends does not count towards the level.
    _currentLevelStartTime = clock_ ? clock_() : TimeUtils::EpochNow();
}

void TolmIntegrationManager::LevelFinish(int32_t levelIndex, const LevelOutcome& outcome, const Text& skinName) {
    const uint32_t now = clock_ ? clock_() : TimeUtils::EpochNow();
    // A start at 1000 and a finish at 1045 give 45. A clock that reads 5 s before the start gives
    // 4294967291, not a negative number. The start is not cleared, so a second finish measures
    // from the same point.
    const uint32_t seconds = now - _currentLevelStartTime;  // unsigned arithmetic on purpose
    Send(CatalogueEventId::LevelFinish,
         {AnalyticsValue(AnalyticsCatalogue::LevelNumber(levelIndex)), AnalyticsValue(std::string(outcome.result)),
          AnalyticsValue(seconds), StringValue(skinName), AnalyticsValue(outcome.progress)});
}

void TolmIntegrationManager::LevelFail(int32_t levelIndex, const Text& skinName) {
    LevelFinish(levelIndex, AnalyticsCatalogue::LevelLoss(), skinName);
}

void TolmIntegrationManager::LevelComplete(int32_t levelIndex, const Text& skinName) {
    LevelFinish(levelIndex, AnalyticsCatalogue::LevelWin(), skinName);
}

int32_t TolmIntegrationManager::ConnectionFlag() const {
    // The source is tested first because calling an empty std::function throws
    // std::bad_function_call.
    return reachable_ && reachable_() ? 1 : 0;
}

void TolmIntegrationManager::AdEvent(AdOperationId id, const Text& placement) const {
    const AdOperation& ad = AnalyticsCatalogue::Ad(id);
    // A placement fixed in the table wins over the argument; the caller's text is used only where
    // the table's is empty.
    const AnalyticsValue where =
        ad.placement.empty() ? StringValue(placement) : AnalyticsValue(std::string(ad.placement));
    Send(ad.event, {AnalyticsValue(std::string(ad.adType)), where, AnalyticsValue(std::string(ad.result)),
                    AnalyticsValue(ConnectionFlag())});
}

void TolmIntegrationManager::InterstitialAvailable() { AdEvent(AdOperationId::InterstitialAvailable); }
void TolmIntegrationManager::InterstitialNotAvailable() { AdEvent(AdOperationId::InterstitialNotAvailable); }
void TolmIntegrationManager::InterstitialShow() { AdEvent(AdOperationId::InterstitialShow); }
void TolmIntegrationManager::InterstitialShown() { AdEvent(AdOperationId::InterstitialShown); }
void TolmIntegrationManager::InterstitialClicked() { AdEvent(AdOperationId::InterstitialClicked); }
void TolmIntegrationManager::BannerShown() { AdEvent(AdOperationId::BannerShown); }
void TolmIntegrationManager::RewardedAvailable(const Text& placement) {
    AdEvent(AdOperationId::RewardedAvailable, placement);
}
void TolmIntegrationManager::RewardedNotAvailable(const Text& placement) {
    AdEvent(AdOperationId::RewardedNotAvailable, placement);
}
void TolmIntegrationManager::RewardedShow(const Text& placement) { AdEvent(AdOperationId::RewardedShow, placement); }
void TolmIntegrationManager::RewardedShown(const Text& placement) { AdEvent(AdOperationId::RewardedShown, placement); }
void TolmIntegrationManager::RewardedClicked(const Text& placement) {
    AdEvent(AdOperationId::RewardedClicked, placement);
}

void TolmIntegrationManager::RateUsResult(const Text& showReason, int32_t rateResult) {
    Send(CatalogueEventId::RateUs, {StringValue(showReason), AnalyticsValue(rateResult)});
}

void TolmIntegrationManager::SkinUnlock(const Text& skinType, const Text& skinName, const Text& unlockType) {
    Send(CatalogueEventId::SkinUnlock, {StringValue(skinType), StringValue(skinName), StringValue(unlockType)});
}

void TolmIntegrationManager::OnBuyCompleted(const ChestStaticData& product, const Text& currency, double price) {
    // AnalyticsValue has no double kind, so the price is narrowed here: 4.99 becomes the nearest
    // float, about 4.98999977.
    const float price32 = static_cast<float>(price);
    const std::string& ident = product.Ident;
    Send(CatalogueEventId::PaymentSucceed, {AnalyticsValue(ident), StringValue(currency), AnalyticsValue(price32),
                                            AnalyticsValue(AnalyticsCatalogue::InappType(ident))});
}

}  // namespace arena
