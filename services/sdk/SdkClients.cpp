#include "services/sdk/SdkClients.h"

#include <utility>

#include "engine/Engine.h"
#include "services/sdk/LocalAnalyticsReporter.h"
#include "services/sdk/LocalAppEventsClient.h"
#include "services/sdk/LocalEngineAnalyticsClient.h"
#include "services/sdk/LocalHapticsPlugin.h"

namespace arena {

SdkClients::SdkClients() {
    Reset();
}

SdkClients& SdkClients::Current() {
    return engine::Engine::Get().Service<SdkClients>();
}

void SdkClients::SetAppEvents(std::shared_ptr<IAppEventsClient> client) {
    // Replacing a client releases this set's share of the old one, so a reference taken earlier
    // from appEvents() may dangle afterwards.
    appEvents_ = client ? std::move(client) : std::make_shared<LocalAppEventsClient>();
}

void SdkClients::SetAnalyticsReporter(std::shared_ptr<IAnalyticsReporter> client) {
    analyticsReporter_ = client ? std::move(client) : std::make_shared<LocalAnalyticsReporter>();
}

void SdkClients::SetEngineAnalytics(std::shared_ptr<IEngineAnalyticsClient> client) {
    engineAnalytics_ = client ? std::move(client) : std::make_shared<LocalEngineAnalyticsClient>();
}

void SdkClients::SetHaptics(std::shared_ptr<IHapticsPlugin> client) {
    haptics_ = client ? std::move(client) : std::make_shared<LocalHapticsPlugin>();
}

void SdkClients::Reset() {
    SetAppEvents(nullptr);
    SetAnalyticsReporter(nullptr);
    SetEngineAnalytics(nullptr);
    SetHaptics(nullptr);
}

}  // namespace arena
