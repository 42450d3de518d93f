#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/analytics/AnalyticsEvent.h"

namespace arena {

/// The kinds a catalogue parameter is sent as; the call logs spell them with KindName.
enum class AnalyticsKind { Int32, UInt32, Float, String };

/// "int32", "uint32", "float" or "string".
const char* KindName(AnalyticsKind kind);

/// One parameter of a catalogue event. A nullable string may be sent absent (NullString), as
/// the operations whose text argument is optional send it.
struct CatalogueParam {
    std::string_view key;
    AnalyticsKind kind;
    bool nullable = false;
};

/// Every event the game sends through AnalyticsManager::SendEvent.
enum class CatalogueEventId {
    LevelStart,
    LevelFinish,
    VideoAdsAvailable,
    VideoAdsStarted,
    VideoAdsWatch,
    RateUs,
    SkinUnlock,
    PaymentSucceed,
    ReplayShareStarted,
    ReplayShareCompleted,
};

/// A catalogue event: its name and its parameters in the order they are added. An event
/// without a table (`withParams` false) is sent with no parameters at all.
struct CatalogueEvent {
    CatalogueEventId id;
    std::string_view name;
    bool withParams;
    std::span<const CatalogueParam> params;
};

/// The result and progress a level finish reports together.
struct LevelOutcome {
    std::string_view result;
    int32_t progress;
};

/// The ad operations of the publisher's catalogue.
enum class AdOperationId {
    InterstitialAvailable,
    InterstitialNotAvailable,
    InterstitialShow,
    InterstitialShown,
    InterstitialClicked,
    BannerShown,
    RewardedAvailable,
    RewardedNotAvailable,
    RewardedShow,
    RewardedShown,
    RewardedClicked,
};

/// What an ad operation sends: the event, "ad_type", "result", and "placement" when the
/// operation fixes it (empty when the caller names it).
struct AdOperation {
    AdOperationId id;
    CatalogueEventId event;
    std::string_view adType;
    std::string_view placement;
    std::string_view result;
};

/// The one table of analytics events: the sender builds every event from it
/// (TolmIntegrationManager, GifManager) and the log check reads the same rows, so what is
/// checked is what is sent.
class AnalyticsCatalogue {
public:
    static constexpr std::string_view kReplayShareStarted = "share:replay:started";
    static constexpr std::string_view kReplayShareCompleted = "share:replay:completed";
    /// The placement interstitials and the banner report.
    static constexpr std::string_view kFixedAdPlacement = "pre_level";

    static std::span<const CatalogueEvent> Events();
    static const CatalogueEvent& Event(CatalogueEventId id);
    /// The event of that name, or null.
    static const CatalogueEvent* Find(std::string_view name);

    static const LevelOutcome& LevelLoss();
    static const LevelOutcome& LevelWin();
    static std::span<const LevelOutcome> LevelOutcomes();

    static std::span<const AdOperation> AdOperations();
    static const AdOperation& Ad(AdOperationId id);

    /// The level number of a saved level index: index + 1, the largest index keeping the
    /// largest number. Level numbers start at 1.
    static int32_t LevelNumber(int32_t levelIndex);
    /// The level number a start after a win at `level` carries.
    static int32_t LevelAfterWin(int32_t level);
    /// "inapp_type" of a product identifier: the part after its last "." (all of it without one).
    static std::string InappType(std::string_view ident);

    /// The event `id` with `values` under the table's keys, in the table's order. Throws
    /// std::logic_error when the count or a kind differs from the table (a sender's mistake),
    /// or when a value is absent where the table does not allow it.
    static AnalyticsEvent Build(CatalogueEventId id, std::initializer_list<AnalyticsValue> values = {});
};

}  // namespace arena
