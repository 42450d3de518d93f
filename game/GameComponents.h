#pragma once

namespace arena {

/// Registers the game's component and data asset types for scene, template and asset files.
void RegisterGameComponents();

}  // namespace arena
