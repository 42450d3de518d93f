#include "behaviours/Rotator.h"

#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace arena {

void Rotator::Update() {
    // a zero period would turn the pose into NaNs that never recover
    if (Time == 0.0f) return;
    transform()->Rotate(Rotation * (engine::Time::deltaTime() / Time), engine::Space::Self);
}

}  // namespace arena
