#include "engine/camera_rig/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_rig/CameraRigRegistry.h"
#include "engine/object/Transform.h"
#include "engine/reflect/SerializationError.h"

namespace engine {

namespace {

/// Share of the remaining gap closed in `dt` seconds with damping time `damping`.
float Closure(float dt, float damping) {
    // The exponential makes the easing independent of the frame rate: two half steps leave the
    // same gap as one whole step. With `dt` 0.5 and `damping` 1 about 0.39 of the gap is closed.
    // `damping` must be above zero, which the callers check first.
    return 1.0f - std::exp(-dt / damping);
}

Vector3 ClampFlat(Vector3 p, const Rect& area) {
    return Vector3(std::clamp(p.x, area.x, std::max(area.x, area.xMax())), p.y,
                   std::clamp(p.z, area.y, std::max(area.y, area.yMax())));
}

/// Share of the half field of view the kept point may use: a little room above it for its name.
constexpr float kKeepInFrameShare = 0.8f;

/// The point to aim at so that `keep` stays inside the upper part of a view from `from` with
/// vertical field of view `fov`: `aim` itself when it already does, else a point raised from
/// `aim` towards `keep` just far enough (found in tenths, at most half way).
Vector3 AimKeeping(Vector3 from, Vector3 aim, Vector3 keep, float fov) {
    const float limit = fov * 0.5f * kKeepInFrameShare;
    Vector3 candidate = aim;
    for (int step = 0; step <= 5; ++step) {
        candidate = Vector3::Lerp(aim, keep, 0.1f * static_cast<float>(step));
        const Vector3 look = candidate - from;
        if (look.sqrMagnitude() < 1e-8f || Vector3::Angle(look, keep - from) <= limit) break;
    }
    return candidate;
}

}  // namespace

VirtualCamera::~VirtualCamera() {
    if (registered_)
        if (CameraRigRegistry* rig = CameraRigRegistry::Find()) std::erase(rig->cameras, this);
}

void VirtualCamera::OnEnable() {
    CameraRigRegistry& rig = CameraRigRegistry::Get();
    if (!registered_) rig.cameras.push_back(this);
    registered_ = true;
    // Renewed on every enable, so a camera switched off and on again wins ties within its
    // priority.
    activationOrder_ = ++rig.nextActivation;
    hasHistory_ = false;
}

void VirtualCamera::OnDisable() {
    if (registered_)
        if (CameraRigRegistry* rig = CameraRigRegistry::Find()) std::erase(rig->cameras, this);
    registered_ = false;
}

void VirtualCamera::MakeMostRecent() {
    activationOrder_ = ++CameraRigRegistry::Get().nextActivation;
}

bool VirtualCamera::Adjusting() const {
    return confine || keepInFrame.get() != nullptr;
}

CameraView VirtualCamera::view() const {
    if (!hasAdjusted_ || !Adjusting()) return unadjustedView();
    return {adjustedPosition_, adjustedRotation_, fieldOfView};
}

CameraView VirtualCamera::unadjustedView() const {
    const Transform* t = transform();
    return {t->position(), t->rotation(), fieldOfView};
}

void VirtualCamera::UpdateStages(float deltaTime) {
    Transform* t = transform();
    const bool snap = deltaTime < 0.0f || !hasHistory_;
    Vector3 position = t->position();
    if (const Transform* target = follow.get()) {
        const Vector3 desired = target->position() + followOffset;
        if (snap || !(followDamping > 0.0f))
            position = desired;
        else
            position += (desired - position) * Closure(deltaTime, followDamping);
        t->set_position(position);
    }
    if (const Transform* target = lookAt.get()) {
        const Vector3 toTarget = target->position() + trackedObjectOffset - position;
        // a target at the camera itself gives no direction: keep the current one
        if (toTarget.sqrMagnitude() > 1e-8f) {
            const Quaternion desired = Quaternion::LookRotation(toTarget);
            if (snap || !(aimDamping > 0.0f))
                t->set_rotation(desired);
            else
                t->set_rotation(Quaternion::Slerp(t->rotation(), desired, Closure(deltaTime, aimDamping)));
        }
    }
    if (Adjusting())
        UpdateAdjusted(deltaTime, snap || !hasAdjusted_);
    else
        hasAdjusted_ = false;  // taken up again, it starts from the plain pose
    hasHistory_ = true;
}

void VirtualCamera::UpdateAdjusted(float deltaTime, bool snap) {
    const Transform* t = transform();
    if (!hasAdjusted_) {
        adjustedPosition_ = t->position();
        adjustedRotation_ = t->rotation();
    }
    Vector3& position = adjustedPosition_;
    if (const Transform* target = follow.get()) {
        const Vector3 followed = confine ? ClampFlat(target->position(), followArea) : target->position();
        Vector3 desired = followed + followOffset;
        if (confine) desired = ClampFlat(desired, positionArea);
        if (snap || !(followDamping > 0.0f))
            position = desired;
        else
            position += (desired - position) * Closure(deltaTime, followDamping);
    } else {
        position = t->position();
    }
    if (const Transform* target = lookAt.get()) {
        Vector3 aim = (confine ? ClampFlat(target->position(), followArea) : target->position()) + trackedObjectOffset;
        if (const Transform* keep = keepInFrame.get()) aim = AimKeeping(position, aim, keep->position(), fieldOfView);
        const Vector3 toTarget = aim - position;
        if (toTarget.sqrMagnitude() > 1e-8f) {
            const Quaternion desired = Quaternion::LookRotation(toTarget);
            if (snap || !(aimDamping > 0.0f))
                adjustedRotation_ = desired;
            else
                adjustedRotation_ = Quaternion::Slerp(adjustedRotation_, desired, Closure(deltaTime, aimDamping));
        }
    } else {
        adjustedRotation_ = t->rotation();
    }
    hasAdjusted_ = true;
}

void VirtualCamera::Validate(const ReadContext& ctx, const std::string& path) const {
    auto fail = [&](const char* field, const std::string& problem) {
        throw SerializationError(ctx.Describe(path + "." + field, problem));
    };
    // The negated comparisons make NaN fail as well.
    if (!(followDamping >= 0.0f)) fail("followDamping", "must not be negative");
    if (!(aimDamping >= 0.0f)) fail("aimDamping", "must not be negative");
    if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f)) fail("fieldOfView", "must lie in 1..179 degrees");
}

}  // namespace engine
