/*
 * Fetches the engine analytics client anew on each send and hands it the bare event name.
 */
#include "services/analytics/EngineAnalyticsManager.h"

#include "services/sdk/SdkClients.h"

namespace arena {

void EngineAnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    SdkClients::Current().engineAnalytics().CustomEvent(analyticsEvent.Name);
}

}  // namespace arena
