/*
 * Computes an avatar's transform from the current state's name and the time spent in it. Nothing
 * is stored between calls, so equal state and time give an equal pose.
 */
#include "engine/anim/AvatarPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

Matrix4x4 AvatarPose(Animator* animator) {
    if (!animator) return Matrix4x4::identity();
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Not wrapped at 1, so looping states keep counting; a length of 0 holds the pose at t = 0.
    const float t = state.length > 0 ? animator->currentStateTime() / state.length : 0.0f;
    const float phase = 2 * Mathf::PI * t;
    Vector3 offset, scale(1, 1, 1);
    Quaternion rotation = Quaternion::identity();
    if (state.IsName("Run")) {
        // The absolute value gives two bounces per length: at t = 0.25 the height is 0.12 and the
        // vertical scale 1.05.
        offset.y = 0.12f * std::fabs(std::sin(phase));
        rotation = Quaternion::Euler(14.0f, 0.0f, 6.0f * std::sin(phase));
        scale = Vector3(1.0f, 1.0f - 0.05f * std::cos(2 * phase), 1.0f);
    } else if (state.IsName("Dance")) {
        offset.y = 0.25f * std::fabs(std::sin(2 * phase));
        rotation = Quaternion::Euler(0.0f, 360.0f * t, 14.0f * std::sin(2 * phase));
        scale = Vector3(1.0f + 0.06f * std::cos(4 * phase), 1.0f - 0.06f * std::cos(4 * phase), 1.0f);
    } else if (state.IsName("Jump") || state.IsName("Fall")) {
        // Clamped so that k rises to 1 at t = 0.5, returns to about 0 at t = 1 and stays there.
        const float k = std::sin(std::min(t, 1.0f) * Mathf::PI);
        scale = Vector3(1.0f - 0.1f * k, 1.0f + 0.16f * k, 1.0f - 0.1f * k);
        rotation = Quaternion::Euler(-8.0f * k, 0.0f, 0.0f);
    } else {
        const float b = std::sin(phase);
        scale = Vector3(1.0f + 0.015f * b, 1.0f + 0.025f * b, 1.0f + 0.015f * b);
        rotation = Quaternion::Euler(0.0f, 0.0f, 2.0f * std::sin(phase * 0.5f));
    }
    return Matrix4x4::TRS(offset, rotation, scale);
}

}  // namespace engine
