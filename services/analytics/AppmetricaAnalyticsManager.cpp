#include "services/analytics/AppmetricaAnalyticsManager.h"

#include <optional>

#include "services/sdk/SdkClients.h"

namespace arena {

void AppmetricaAnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    IAnalyticsReporter& reporter = SdkClients::Current().analyticsReporter();
    if (analyticsEvent.Params) {
        reporter.ReportEvent(analyticsEvent.Name, ToDictionary(*analyticsEvent.Params));
    } else {
        reporter.ReportEvent(analyticsEvent.Name, std::nullopt);
    }
    reporter.SendEventsBuffer();
}

// The table's keys are strings and its values one of the four kinds by construction, so
// every entry converts; values keep their own types.
SdkParams AppmetricaAnalyticsManager::ToDictionary(const AnalyticsParams& params) {
    SdkParams dictionary;
    dictionary.reserve(params.size());
    for (const auto& [key, value] : params) dictionary.emplace_back(key, value);
    return dictionary;
}

}  // namespace arena
