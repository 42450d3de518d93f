#pragma once

namespace arena {

/// Registers the ads components (AdsManager, LocalAdsManager) for scene and template files; the
/// ads disabler, which buys through the shop, is registered with the rewards components.
void RegisterAdsComponents();

}  // namespace arena
