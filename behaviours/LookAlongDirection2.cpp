#include "behaviours/LookAlongDirection2.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/object/Transform.h"

namespace arena {

using namespace engine;

void LookAlongDirection2::UpdateVelocity() {
    if (_velocity.magnitude() >= MinVelocity)
        _nextAngle = Vector2::SignedAngle(Vector2::up(), Vector2(_velocity.x, _velocity.y));
    Vector3 euler = transform()->eulerAngles();
    // the angles read back in 0..360 while the target is in -180..180: compare the difference
    if (Mathf::Approximately(euler.z, _nextAngle) || Mathf::Approximately(Mathf::DeltaAngle(euler.z, _nextAngle), 0.0f))
        return;
    euler.z = Mathf::LerpAngle(euler.z, _nextAngle, 0.5f);
    transform()->set_eulerAngles(euler);
}

}  // namespace arena
