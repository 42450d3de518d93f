#pragma once

#include <optional>
#include <string>

#include "services/sdk/SdkParams.h"

namespace arena {

/// The metrics service's shared reporter, as the analytics back-ends use it. Main thread only.
class IAnalyticsReporter {
public:
    virtual ~IAnalyticsReporter() = default;

    /// Reports an event with a string-keyed dictionary, or by name alone when `params` is absent.
    virtual void ReportEvent(const std::string& name, std::optional<SdkParams> params) = 0;
    /// Sends the buffered events now.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace arena
