/*
 * Turns the time elapsed in a blend into the incoming camera's weight.
 */
#include "engine/camera_rig/CameraBlend.h"

#include <algorithm>

namespace engine {

float CameraBlend::Weight(float elapsed) const {
    if (isCut()) return 1.0f;
    const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
    if (style == CameraBlendStyle::Linear) return t;
    // A quarter of the way in, this gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace engine
