#pragma once

#include "services/analytics/BaseAnalyticsManager.h"

namespace arena {

/// The back-end for the engine's own analytics service; not installed by AnalyticsManager.
class EngineAnalyticsManager : public BaseAnalyticsManager {
public:
    const char* TypeName() const override { return "EngineAnalyticsManager"; }

    /// Sends a custom event named `Name`; parameters are dropped.
    void SendEvent(const AnalyticsEvent& analyticsEvent) override;
};

}  // namespace arena
