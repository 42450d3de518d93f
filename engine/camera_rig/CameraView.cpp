/*
 * Mixes two camera views by a weight, part by part.
 */
#include "engine/camera_rig/CameraView.h"

#include <algorithm>

namespace engine {

CameraView CameraView::Lerp(const CameraView& a, const CameraView& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // From 60 to 40 degrees, a `t` of 0.25 gives 55.
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace engine
