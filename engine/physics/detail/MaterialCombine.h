#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include "engine/physics/PhysicMaterialCombine.h"

namespace engine::detail {

/// The value two touching materials give a contact: of the two modes the one of higher priority
/// applies (Average < Minimum < Multiply < Maximum), to the two values `x` and `y`.
float CombineMaterial(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y);

/// Points Bullet's per-contact friction and restitution hooks at the bodies' materials (a body
/// driven by MovePosition has no friction); RestoreMaterialCombine puts Bullet's own back. The
/// hooks are process-wide: the physics world installs them while it lives.
void InstallMaterialCombine();
void RestoreMaterialCombine();

}  // namespace engine::detail
