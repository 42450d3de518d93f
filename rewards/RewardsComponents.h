#pragma once

namespace arena {

/// Registers the rewards components that scene files place (AdsDisablerManager).
void RegisterRewardsComponents();

}  // namespace arena
