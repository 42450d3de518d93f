#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/sdk/IAnalyticsReporter.h"
#include "services/sdk/SdkCallLog.h"

namespace arena {

/// Local stand-in for the metrics service: records every call under the service name "metrics".
class LocalAnalyticsReporter final : public IAnalyticsReporter {
public:
    void ReportEvent(const std::string& name, std::optional<SdkParams> params) override;
    void SendEventsBuffer() override;

    /// Every call made so far ("ReportEvent", "SendEventsBuffer"), oldest first.
    const SdkCallWindow& calls() const { return log_.calls(); }

private:
    SdkCallLog log_{"metrics"};
};

}  // namespace arena
