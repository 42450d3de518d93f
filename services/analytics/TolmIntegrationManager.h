#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "services/analytics/AnalyticsCatalogue.h"
#include "services/analytics/AnalyticsParams.h"

namespace arena {
class ChestStaticData;

/// The publisher's event catalogue: one operation per happening, each building one event of
/// AnalyticsCatalogue's table (fixed parameter names and value types) and sending it through
/// the registry's AnalyticsManager (which must be registered; its errors reach the caller).
/// Level numbers are int32 (index + 1), "time" uint32 seconds, "price" float, every other
/// value a string or the int32 connection flag. A string argument given as std::nullopt is sent as an absent
/// string (NullString), never as an empty text.
class TolmIntegrationManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "TolmIntegrationManager"; }
    using Text = std::optional<std::string>;

    /// "level_start" {"level"}; then remembers the clock's time as the level's start.
    void LevelStart(int32_t levelIndex);
    /// "level_finish" {"level", "result": "loose", "time", "skin_name", "progress": 0}.
    void LevelFail(int32_t levelIndex, const Text& skinName);
    /// "level_finish" {"level", "result": "win", "time", "skin_name", "progress": 100}.
    void LevelComplete(int32_t levelIndex, const Text& skinName);

    // Ad events: {"ad_type", "placement", "result", "connection"}; interstitials and the
    // banner report the placement "pre_level".
    void InterstitialAvailable();     ///< "video_ads_available", "available"
    void InterstitialNotAvailable();  ///< "video_ads_available", "not_available"
    void InterstitialShow();          ///< "video_ads_started", "start"
    void InterstitialShown();         ///< "video_ads_watch", "watched"
    void InterstitialClicked();       ///< "video_ads_watch", "clicked"
    void BannerShown();               ///< "video_ads_watch", ad type "banner", "watched"
    void RewardedAvailable(const Text& placement);
    void RewardedNotAvailable(const Text& placement);
    void RewardedShow(const Text& placement);
    void RewardedShown(const Text& placement);
    void RewardedClicked(const Text& placement);

    /// "rate_us" {"show_reason", "rate_result" (int32)}.
    void RateUsResult(const Text& showReason, int32_t rateResult);
    /// "skin_unlock" {"skin_type", "skin_name", "unlock_type"}.
    void SkinUnlock(const Text& skinType, const Text& skinName, const Text& unlockType);
    /// "payment_succeed" {"inapp_id": Ident, "currency", "price" (float), "inapp_type": the part
    /// of Ident after its last "." (all of it without one)}. The store's completed-purchase
    /// event calls it with the store's currency code and price for the product.
    void OnBuyCompleted(const ChestStaticData& product, const Text& currency, double price);

    /// Epoch seconds at the last LevelStart; 0 before the first.
    uint32_t currentLevelStartTime() const { return _currentLevelStartTime; }
    /// The clock of "time" (TimeUtils::EpochNow unless replaced, e.g. by tests).
    void SetClock(std::function<uint32_t()> clock);
    /// Whether any network (carrier data or local) is reachable, read as each ad event is built;
    /// without a source the flag reads 0.
    void SetReachabilitySource(std::function<bool()> reachable);

private:
    void Send(CatalogueEventId id, std::initializer_list<AnalyticsValue> values) const;
    void LevelFinish(int32_t levelIndex, const LevelOutcome& outcome, const Text& skinName);
    void AdEvent(AdOperationId id, const Text& placement = std::nullopt) const;
    int32_t ConnectionFlag() const;

    uint32_t _currentLevelStartTime = 0;
    std::function<uint32_t()> clock_;
    std::function<bool()> reachable_;
};

}  // namespace arena
