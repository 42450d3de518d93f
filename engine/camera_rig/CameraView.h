#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// What a camera shows: where it is, where it looks and its vertical field of view in degrees.
struct CameraView {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60.0f;

    /// Position and lens interpolate linearly, the rotation spherically; `t` is clamped to 0..1.
    static CameraView Lerp(const CameraView& a, const CameraView& b, float t);
};

}  // namespace engine
