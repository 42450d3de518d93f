/*
 * Moves a virtual camera's object after its follow target and turns it to its look-at target,
 * easing both over time. Enabling registers the camera and clears its history, so the first
 * UpdateStages snaps and later ones close a share of the gap. The body stage comes before the aim
 * stage, which takes its direction from the position just computed. The pose lives in the
 * transform alone, where view() reads it back.
 */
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

CameraView VirtualCamera::view() const {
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
    // Set even without targets, so a target assigned later is eased towards unless ResetDamping is
    // called.
    hasHistory_ = true;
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
