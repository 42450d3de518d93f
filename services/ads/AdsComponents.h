#pragma once

namespace arena {

/// Registers the ads components (AdsManager, AdsDisablerManager, LocalAdsManager) for scene and
/// template files.
void RegisterAdsComponents();

}  // namespace arena
