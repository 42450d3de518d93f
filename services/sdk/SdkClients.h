#pragma once

#include <memory>

#include "services/sdk/IAnalyticsReporter.h"
#include "services/sdk/IAppEventsClient.h"
#include "services/sdk/IEngineAnalyticsClient.h"
#include "services/sdk/IHapticsPlugin.h"

namespace arena {

/// The clients of the outside services in use, one set per engine (an engine Service, so every
/// test engine starts with fresh local stand-ins). Callers look the client up at each use, so a
/// client set here serves every later call.
class SdkClients {
public:
    /// Starts with the local stand-ins.
    SdkClients();

    /// The set of the running engine.
    static SdkClients& Current();

    IAppEventsClient& appEvents() const { return *appEvents_; }
    /// The metrics service's shared reporter.
    IAnalyticsReporter& analyticsReporter() const { return *analyticsReporter_; }
    IEngineAnalyticsClient& engineAnalytics() const { return *engineAnalytics_; }
    /// The iOS haptics plug-in.
    IHapticsPlugin& haptics() const { return *haptics_; }

    /// Replaces a client; null puts a fresh local stand-in in its place.
    void SetAppEvents(std::shared_ptr<IAppEventsClient> client);
    void SetAnalyticsReporter(std::shared_ptr<IAnalyticsReporter> client);
    void SetEngineAnalytics(std::shared_ptr<IEngineAnalyticsClient> client);
    void SetHaptics(std::shared_ptr<IHapticsPlugin> client);
    /// Puts fresh local stand-ins in place of every client.
    void Reset();

private:
    std::shared_ptr<IAppEventsClient> appEvents_;
    std::shared_ptr<IAnalyticsReporter> analyticsReporter_;
    std::shared_ptr<IEngineAnalyticsClient> engineAnalytics_;
    std::shared_ptr<IHapticsPlugin> haptics_;
};

}  // namespace arena
