/*
 * Turns analytics calls into app-event logs that are held back until the client is initialised.
 * The sends pass through LogWhenReady to WaitInit, which starts one coroutine per log, while Init
 * and a resume pass through ActivateOrInitialise, which gets the client ready. If initialisation
 * never completes, the waiting logs keep polling and none is written.
 */
#include "services/analytics/FacebookAnalyticsManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "services/sdk/SdkClients.h"

namespace arena {

using namespace engine;

void FacebookAnalyticsManager::Init() {
    ActivateOrInitialise();
}

void FacebookAnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    LogWhenReady(AppEventName(analyticsEvent.Name));
}

void FacebookAnalyticsManager::SendRegistrationCompleted() {
    LogWhenReady(REGISTRATION_COMPLETED_EVENT);
}

void FacebookAnalyticsManager::SendTutorialCompleted() {
    LogWhenReady(TUTORIAL_COMPLETED_EVENT);
}

void FacebookAnalyticsManager::PauseChanged(bool pauseStatus) {
    if (!pauseStatus) ActivateOrInitialise();
}

void FacebookAnalyticsManager::WaitInit(std::function<void()> callback) {
    if (!callback)
        throw std::invalid_argument("FacebookAnalyticsManager.WaitInit: callback is required");
    StartCoroutine(WaitInitInternal(std::move(callback)));
}

// Works on a copy, so the shared event reaches the next back-end unchanged: "level:1:start" gives
// "level_1_start" here only.
std::string FacebookAnalyticsManager::AppEventName(const std::string& name) {
    std::string result = name;
    std::replace(result.begin(), result.end(), ':', '_');
    return result;
}

// Takes the callback by value so that the coroutine frame owns it across the suspensions; a
// reference could dangle by the time the client is ready.
Routine FacebookAnalyticsManager::WaitInitInternal(std::function<void()> callback) {
    while (!SdkClients::Current().appEvents().IsInitialized()) co_await WaitForEndOfFrame{};
    callback();
    co_await NextFrame{};
}

void FacebookAnalyticsManager::LogWhenReady(std::string appEventName) {
    // The closure owns the name because it may run frames later, when the sender's event is gone.
    WaitInit([name = std::move(appEventName)] {
        SdkClients::Current().appEvents().LogAppEvent(name, std::nullopt, std::nullopt);
    });
}

void FacebookAnalyticsManager::ActivateOrInitialise() {
    IAppEventsClient& client = SdkClients::Current().appEvents();
    if (client.IsInitialized()) {
        client.ActivateApp();
        return;
    }
    // the client runs its own completion, so it is alive when the callback uses it
    client.Init([&client] { client.ActivateApp(); });
}

}  // namespace arena
