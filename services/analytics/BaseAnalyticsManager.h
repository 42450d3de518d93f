/*
 * Gives each operation of a back-end an empty body, so AnalyticsManager can call them all without
 * asking what a service supports. Whatever a subclass does not override is dropped silently.
 */
#pragma once

#include "engine/object/Behaviour.h"
#include "services/analytics/IBaseAnalyticsManager.h"

namespace arena {

/// The do-nothing back-end: a back-end overrides only the operations its service supports.
class BaseAnalyticsManager : public engine::Behaviour, public IBaseAnalyticsManager {
public:
    const char* TypeName() const override { return "BaseAnalyticsManager"; }

    void Init() override {}
    void SendEvent(const AnalyticsEvent& analyticsEvent) override { (void)analyticsEvent; }
    // Not forwarded to SendEvent: a back-end that overrides only SendEvent gets no progression
    // events.
    void SendProgressionEvent(const AnalyticsProgressionEvent& analyticsEvent) override {
        (void)analyticsEvent;
    }
    void SendRegistrationCompleted() override {}
    void SendTutorialCompleted() override {}
    void PauseChanged(bool pauseStatus) override { (void)pauseStatus; }
};

}  // namespace arena
