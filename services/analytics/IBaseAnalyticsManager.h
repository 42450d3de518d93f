#pragma once

#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsProgressionEvent.h"

namespace arena {

/// An analytics back-end: translates the neutral events for one outside service.
/// AnalyticsManager calls these in list order on the main thread.
class IBaseAnalyticsManager {
public:
    virtual ~IBaseAnalyticsManager() = default;

    /// Called once, right after the back-end list has been built.
    virtual void Init() = 0;
    virtual void SendEvent(const AnalyticsEvent& analyticsEvent) = 0;
    virtual void SendProgressionEvent(const AnalyticsProgressionEvent& analyticsEvent) = 0;
    virtual void SendRegistrationCompleted() = 0;
    virtual void SendTutorialCompleted() = 0;
    /// `pauseStatus` is true when the application goes to the background, false when it returns.
    virtual void PauseChanged(bool pauseStatus) = 0;
};

}  // namespace arena
