#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/analytics/AnalyticsParams.h"

namespace arena {

/// The unit of every analytics report: a name as the sender spells it (it may contain ":")
/// and a parameter table, absent for an event without parameters. The sender builds it and
/// hands it over; back-ends only read it.
class AnalyticsEvent {
public:
    AnalyticsEvent(std::string name, std::optional<AnalyticsParams> paramz = std::nullopt)
        : Name(std::move(name)), Params(std::move(paramz)) {}
    virtual ~AnalyticsEvent() = default;
    AnalyticsEvent(const AnalyticsEvent&) = default;
    AnalyticsEvent(AnalyticsEvent&&) = default;
    AnalyticsEvent& operator=(const AnalyticsEvent&) = default;
    AnalyticsEvent& operator=(AnalyticsEvent&&) = default;

    std::string Name;
    std::optional<AnalyticsParams> Params;
};

}  // namespace arena
