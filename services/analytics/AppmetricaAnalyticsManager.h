#pragma once

#include "services/analytics/BaseAnalyticsManager.h"
#include "services/sdk/SdkParams.h"

namespace arena {

/// The metrics back-end: reports every event with its parameters and flushes at once, so each
/// event leaves the device as soon as it is sent.
class AppmetricaAnalyticsManager : public BaseAnalyticsManager {
public:
    const char* TypeName() const override { return "AppmetricaAnalyticsManager"; }

    /// Reports `Name` with `Params` (by name alone when absent), then sends the events buffer.
    void SendEvent(const AnalyticsEvent& analyticsEvent) override;

private:
    static SdkParams ToDictionary(const AnalyticsParams& params);
};

}  // namespace arena
