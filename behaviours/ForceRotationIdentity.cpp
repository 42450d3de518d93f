/*
 * Writes the world rotation anew in each Update, discarding turns made since the last.
 */
#include "behaviours/ForceRotationIdentity.h"

#include "engine/object/Transform.h"

namespace arena {

void ForceRotationIdentity::Update() { transform()->set_rotation(engine::Quaternion::identity()); }

}  // namespace arena
