#pragma once

#include <string>
#include <vector>

#include "services/sdk/IEngineAnalyticsClient.h"
#include "services/sdk/SdkCallLog.h"

namespace arena {

/// Local stand-in for the engine's analytics service: records every call under the service
/// name "engine".
class LocalEngineAnalyticsClient final : public IEngineAnalyticsClient {
public:
    void CustomEvent(const std::string& name) override { log_.Record("CustomEvent", name); }

    /// Every call made so far ("CustomEvent"), oldest first.
    const SdkCallWindow& calls() const { return log_.calls(); }

private:
    SdkCallLog log_{"engine"};
};

}  // namespace arena
