#pragma once

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "services/analytics/BaseAnalyticsManager.h"

namespace arena {

/// The app-events back-end. Every log waits for the app-events client to report itself
/// initialised: a log to a ready client happens inside the send call, otherwise at the end of
/// the first frame at which the client is ready. Parameters never reach this service.
class FacebookAnalyticsManager : public BaseAnalyticsManager {
public:
    static constexpr const char* REGISTRATION_COMPLETED_EVENT = "fb_mobile_complete_registration";
    static constexpr const char* TUTORIAL_COMPLETED_EVENT = "fb_mobile_tutorial_completion";

    const char* TypeName() const override { return "FacebookAnalyticsManager"; }

    /// Activates the app, initialising the client first when it is not initialised yet.
    void Init() override;
    /// Logs `Name` with every ":" replaced by "_", without value to sum or parameters.
    void SendEvent(const AnalyticsEvent& analyticsEvent) override;
    void SendRegistrationCompleted() override;
    void SendTutorialCompleted() override;
    /// A resume activates the app as Init does (a resume during initialisation starts another
    /// one); a pause does nothing.
    void PauseChanged(bool pauseStatus) override;

    /// Runs `callback` once the client reports itself initialised (checked at once, then at the
    /// end of every frame). Throws std::invalid_argument when `callback` is empty.
    void WaitInit(std::function<void()> callback);

    /// The app-events form of an event name: every ":" becomes "_".
    static std::string AppEventName(const std::string& name);

private:
    engine::Routine WaitInitInternal(std::function<void()> callback);
    void LogWhenReady(std::string appEventName);
    static void ActivateOrInitialise();
};

}  // namespace arena
