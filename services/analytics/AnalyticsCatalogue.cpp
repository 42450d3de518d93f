/*
 * Keeps the analytics events, level outcomes and ad operations as constant tables, and builds
 * events from them. An id serves as an index into the event or ad table, so rows have to stand in
 * enumerator order, which a compile-time check confirms. Ad rows point to an event by id, and
 * event rows point to the parameter lists, so several events can share one list. Build pairs the
 * caller's values with a list by position and throws before an ill-formed event can leave it. The
 * log check reads the same tables, so a changed row alters both what is built and what is
 * accepted.
 */
#include "services/analytics/AnalyticsCatalogue.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace arena {

namespace {

using K = AnalyticsKind;

constexpr CatalogueParam kLevelStartParams[] = {{"level", K::Int32}};
// The row order is a contract: Build matches values to rows by position, and the log check expects
// the keys in this order. Moving a row means moving the argument at the callers too.
constexpr CatalogueParam kLevelFinishParams[] = {{"level", K::Int32},
                                                 {"result", K::String},
                                                 {"time", K::UInt32},
                                                 {"skin_name", K::String, true},
                                                 {"progress", K::Int32}};
// Shared by the three video ad events, so a change here reaches all of them.
constexpr CatalogueParam kAdParams[] = {{"ad_type", K::String},
                                        {"placement", K::String, true},
                                        {"result", K::String},
                                        {"connection", K::Int32}};
constexpr CatalogueParam kRateUsParams[] = {{"show_reason", K::String, true}, {"rate_result", K::Int32}};
constexpr CatalogueParam kSkinUnlockParams[] = {
    {"skin_type", K::String, true}, {"skin_name", K::String, true}, {"unlock_type", K::String, true}};
constexpr CatalogueParam kPaymentParams[] = {{"inapp_id", K::String},
                                             {"currency", K::String, true},
                                             {"price", K::Float},
                                             {"inapp_type", K::String}};

using Id = CatalogueEventId;

// in the order of CatalogueEventId
constexpr CatalogueEvent kEvents[] = {
    {Id::LevelStart, "level_start", true, kLevelStartParams},
    {Id::LevelFinish, "level_finish", true, kLevelFinishParams},
    {Id::VideoAdsAvailable, "video_ads_available", true, kAdParams},
    {Id::VideoAdsStarted, "video_ads_started", true, kAdParams},
    {Id::VideoAdsWatch, "video_ads_watch", true, kAdParams},
    {Id::RateUs, "rate_us", true, kRateUsParams},
    {Id::SkinUnlock, "skin_unlock", true, kSkinUnlockParams},
    {Id::PaymentSucceed, "payment_succeed", true, kPaymentParams},
    {Id::ReplayShareStarted, AnalyticsCatalogue::kReplayShareStarted, false, {}},
    {Id::ReplayShareCompleted, AnalyticsCatalogue::kReplayShareCompleted, false, {}},
};

// Read by position: LevelLoss takes row 0 and LevelWin row 1. The compile-time check below does
// not cover this table, so swapping the rows would silently exchange the two. The log check
// matches the texts letter by letter, "loose" included.
constexpr LevelOutcome kOutcomes[] = {{"loose", 0}, {"win", 100}};

using Ad = AdOperationId;
// Rows that carry this placement have it enforced by the log check; the rewarded rows leave theirs
// empty, and the check then accepts the placement the caller gave.
constexpr std::string_view kPre = AnalyticsCatalogue::kFixedAdPlacement;

// in the order of AdOperationId
constexpr AdOperation kAds[] = {
    {Ad::InterstitialAvailable, Id::VideoAdsAvailable, "interstitial", kPre, "available"},
    {Ad::InterstitialNotAvailable, Id::VideoAdsAvailable, "interstitial", kPre, "not_available"},
    {Ad::InterstitialShow, Id::VideoAdsStarted, "interstitial", kPre, "start"},
    {Ad::InterstitialShown, Id::VideoAdsWatch, "interstitial", kPre, "watched"},
    {Ad::InterstitialClicked, Id::VideoAdsWatch, "interstitial", kPre, "clicked"},
    {Ad::BannerShown, Id::VideoAdsWatch, "banner", kPre, "watched"},
    {Ad::RewardedAvailable, Id::VideoAdsAvailable, "rewarded", {}, "available"},
    {Ad::RewardedNotAvailable, Id::VideoAdsAvailable, "rewarded", {}, "not_available"},
    {Ad::RewardedShow, Id::VideoAdsStarted, "rewarded", {}, "start"},
    {Ad::RewardedShown, Id::VideoAdsWatch, "rewarded", {}, "watched"},
    {Ad::RewardedClicked, Id::VideoAdsWatch, "rewarded", {}, "clicked"},
};

// Compares each row's id with its position. It walks the rows that exist, not the enumerators, so
// an id added at the end of an enum needs its row added by hand.
constexpr bool TablesInIdOrder() {
    for (size_t i = 0; i < std::size(kEvents); ++i)
        if (static_cast<size_t>(kEvents[i].id) != i) return false;
    for (size_t i = 0; i < std::size(kAds); ++i)
        if (static_cast<size_t>(kAds[i].id) != i) return false;
    return true;
}
static_assert(TablesInIdOrder(), "the catalogue tables are indexed by their ids");

// Tests the alternative the value holds, with no conversion: an int32_t 5 is refused for a UInt32
// parameter such as "time". An absent text counts as String here, which is why Build tests
// nullability separately.
bool HasKind(const AnalyticsValue& value, AnalyticsKind kind) {
    return std::visit(
        [kind](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) return kind == K::Int32;
            else if constexpr (std::is_same_v<V, uint32_t>) return kind == K::UInt32;
            else if constexpr (std::is_same_v<V, float>) return kind == K::Float;
            else return kind == K::String;  // a text or an absent one
        },
        value);
}

}  // namespace

// These spellings are compared with the "type" member of logged parameters, so changing one makes
// the log check reject logs written with the old one.
const char* KindName(AnalyticsKind kind) {
    switch (kind) {
        case K::Int32: return "int32";
        case K::UInt32: return "uint32";
        case K::Float: return "float";
        case K::String: return "string";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new kind lacks a case.
    return "?";
}

std::span<const CatalogueEvent> AnalyticsCatalogue::Events() { return kEvents; }

// The id is used as an index without a range check, so it must be one of the enumerators.
const CatalogueEvent& AnalyticsCatalogue::Event(CatalogueEventId id) { return kEvents[static_cast<size_t>(id)]; }

// A linear search for the exact, case-sensitive name. The pointer leads into the constant table
// and stays valid for the whole run.
const CatalogueEvent* AnalyticsCatalogue::Find(std::string_view name) {
    for (const CatalogueEvent& event : kEvents)
        if (event.name == name) return &event;
    return nullptr;
}

const LevelOutcome& AnalyticsCatalogue::LevelLoss() { return kOutcomes[0]; }
const LevelOutcome& AnalyticsCatalogue::LevelWin() { return kOutcomes[1]; }
std::span<const LevelOutcome> AnalyticsCatalogue::LevelOutcomes() { return kOutcomes; }

std::span<const AdOperation> AnalyticsCatalogue::AdOperations() { return kAds; }
const AdOperation& AnalyticsCatalogue::Ad(AdOperationId id) { return kAds[static_cast<size_t>(id)]; }

int32_t AnalyticsCatalogue::LevelNumber(int32_t levelIndex) {
    // The largest index is returned unchanged because adding 1 would overflow a signed integer,
    // which is undefined. Otherwise index 0 gives level 1.
    return levelIndex == std::numeric_limits<int32_t>::max() ? levelIndex : levelIndex + 1;
}

int32_t AnalyticsCatalogue::LevelAfterWin(int32_t level) {
    // the saved index saturates, and so does its number
    return level == std::numeric_limits<int32_t>::max() ? level : level + 1;
}

std::string AnalyticsCatalogue::InappType(std::string_view ident) {
    // The last dot decides: "shop.pack.coins" gives "coins", and an identifier ending in a dot
    // gives an empty text.
    const size_t dot = ident.rfind('.');
    return std::string(dot == std::string_view::npos ? ident : ident.substr(dot + 1));
}

AnalyticsEvent AnalyticsCatalogue::Build(CatalogueEventId id, std::initializer_list<AnalyticsValue> values) {
    const CatalogueEvent& event = Event(id);
    const std::string name(event.name);
    if (!event.withParams) {
        if (values.size() != 0) throw std::logic_error("analytics event " + name + " takes no parameters");
        // Leaves the parameter table absent rather than empty; the log check reports anything but
        // null parameters for such an event.
        return AnalyticsEvent(name);
    }
    // With the counts equal, the loop below can index the rows without running past the end.
    if (values.size() != event.params.size())
        throw std::logic_error("analytics event " + name + " takes " + std::to_string(event.params.size()) +
                               " parameters, given " + std::to_string(values.size()));
    AnalyticsParams params;
    params.reserve(values.size());
    size_t i = 0;
    for (const AnalyticsValue& value : values) {
        const CatalogueParam& param = event.params[i++];
        if (!HasKind(value, param.kind))
            throw std::logic_error("analytics event " + name + ": \"" + std::string(param.key) + "\" is " +
                                   KindName(param.kind));
        // Tested after the kind, so an absent value for a number is reported as a wrong kind, and
        // this message is left for texts that must be present.
        if (!param.nullable && std::holds_alternative<NullString>(value))
            throw std::logic_error("analytics event " + name + ": \"" + std::string(param.key) +
                                   "\" cannot be absent");
        params.emplace_back(std::string(param.key), value);
    }
    return AnalyticsEvent(name, std::move(params));
}

}  // namespace arena
