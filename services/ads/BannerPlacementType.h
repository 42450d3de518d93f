#pragma once

namespace arena {

/// Where a banner is shown.
enum class BannerPlacementType { Top = 0, Bottom = 1, Center = 2, None = 3 };

}  // namespace arena
