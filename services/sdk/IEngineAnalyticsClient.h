#pragma once

#include <string>

namespace arena {

/// The engine's own analytics service. Main thread only.
class IEngineAnalyticsClient {
public:
    virtual ~IEngineAnalyticsClient() = default;

    /// Sends a custom event given by name alone.
    virtual void CustomEvent(const std::string& name) = 0;
};

}  // namespace arena
