#pragma once

namespace arena {

enum class NotificationFeedback { Success, Warning, Error };
enum class ImpactFeedback { Light, Medium, Heavy };

/// The iOS haptics plug-in, as the iOS haptics back-end uses it. Main thread only.
class IHapticsPlugin {
public:
    virtual ~IHapticsPlugin() = default;

    /// Whether the device can give haptic feedback at all.
    virtual bool IsSupported() const = 0;
    virtual void Notification(NotificationFeedback feedback) = 0;
    virtual void Impact(ImpactFeedback feedback) = 0;
    virtual void Selection() = 0;
};

}  // namespace arena
