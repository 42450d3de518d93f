#pragma once

#include <string>
#include <vector>

#include "services/sdk/IHapticsPlugin.h"

namespace arena {

/// Local stand-in for the iOS haptics plug-in: records every pulse asked for, in order, as
/// "notification/success", "impact/heavy", "selection", ... A device without haptics is
/// simulated with set_supported(false); the support query itself is not recorded.
class LocalHapticsPlugin final : public IHapticsPlugin {
public:
    bool IsSupported() const override { return supported_; }
    void Notification(NotificationFeedback feedback) override;
    void Impact(ImpactFeedback feedback) override;
    void Selection() override;

    void set_supported(bool supported) { supported_ = supported; }
    /// Every pulse so far, oldest first.
    const std::vector<std::string>& pulses() const { return pulses_; }

private:
    bool supported_ = true;
    std::vector<std::string> pulses_;
};

}  // namespace arena
