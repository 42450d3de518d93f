#pragma once

namespace arena {

/// Registers this folder's component types for scene and template files.
void RegisterBehaviourComponents();

}  // namespace arena
