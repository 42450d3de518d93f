#pragma once

#include "services/analytics/AnalyticsEvent.h"

namespace arena {

/// A progression event; it travels through SendProgressionEvent rather than SendEvent.
class AnalyticsProgressionEvent : public AnalyticsEvent {
public:
    using AnalyticsEvent::AnalyticsEvent;
};

}  // namespace arena
