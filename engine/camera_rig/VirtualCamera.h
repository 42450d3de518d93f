#pragma once

#include <cstdint>
#include <string>

#include "engine/camera_rig/CameraView.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class Transform;

/// A camera placement the brain (CameraBrain) may show. Each rig update the body stage keeps the
/// object at `followOffset` (world axes) from the follow target, and the aim stage turns it to
/// look at the look-at target's position plus `trackedObjectOffset` (world axes), world up as up.
/// Without a follow target the object keeps its own position, without a look-at target its own
/// rotation. The damping times ease both stages: the remaining gap shrinks by a factor e every
/// damping time (0 snaps). The first update after the camera is enabled snaps.
/// Of the enabled cameras the brain shows the highest priority; among equals the one enabled
/// (or made most recent) last.
/// Confining (`confine`, for a camera that films a walled area): the point followed and looked
/// at is the target's clamped into `followArea`, and the camera's own position is clamped into
/// `positionArea` (both x-z rectangles: x, z of the low corner, then width and depth). So near a
/// far wall the target walks up the picture instead of the wall filling it, and near the wall
/// behind the camera the camera stops at it and looks down more steeply instead of filming the
/// area from outside. The clamps act on the desired values, before the damping eases towards
/// them. `keepInFrame`, when set, is a point (the top of a stack, a name) the aim tilts up to
/// keep inside the upper part of the picture. These adjust what the camera shows (view()) and
/// nothing else: the object itself keeps the plain stages' pose (unadjustedView()), with its own
/// damping history, so code that reads the plain framing (an autopilot deciding from what it
/// sees) reads the same whether or not a scene adjusts its cameras.
class VirtualCamera : public Behaviour {
public:
    ~VirtualCamera() override;

    const char* TypeName() const override { return "VirtualCamera"; }

    int priority = 10;
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    /// Body stage: where the camera sits relative to the follow target.
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    /// Seconds; 0 follows rigidly.
    float followDamping = 1.0f;
    /// Aim stage: the point looked at, relative to the look-at target.
    Vector3 trackedObjectOffset;
    /// Seconds; 0 turns at once.
    float aimDamping = 0.5f;
    /// Lens: vertical field of view in degrees.
    float fieldOfView = 60.0f;
    bool confine = false;
    Rect followArea{-50.0f, -50.0f, 100.0f, 100.0f};
    Rect positionArea{-50.0f, -50.0f, 100.0f, 100.0f};
    Handle<Transform> keepInFrame;

    /// The view shown as of the last rig update (before the first: the object's pose and the
    /// lens): the adjusted one while confining or keeping a point in the picture.
    CameraView view() const;
    /// The plain stages' view, without the adjustments: the object's pose and the lens.
    CameraView unadjustedView() const;
    /// Runs the body and aim stages for `deltaTime` seconds (negative: snap, as after enabling).
    void UpdateStages(float deltaTime);
    /// Makes this camera the most recent among those of its priority, so it wins their tie.
    void MakeMostRecent();
    /// Order of the last enable or MakeMostRecent; larger is more recent.
    uint64_t activationOrder() const { return activationOrder_; }
    /// Forgets the damping history: the next update snaps to the targets.
    void ResetDamping() { hasHistory_ = false; }

    template <class V>
    void Reflect(V& v) {
        v("priority", priority);
        v("follow", follow);
        v("lookAt", lookAt);
        v("followOffset", followOffset);
        v("followDamping", followDamping);
        v("trackedObjectOffset", trackedObjectOffset);
        v("aimDamping", aimDamping);
        v("fieldOfView", fieldOfView);
        v("confine", confine);
        v("followArea", followArea);
        v("positionArea", positionArea);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Validate(const ReadContext& ctx, const std::string& path) const;
    bool Adjusting() const;
    void UpdateAdjusted(float deltaTime, bool snap);

    uint64_t activationOrder_ = 0;
    bool hasHistory_ = false;  // false: the next update snaps
    bool hasAdjusted_ = false;  // the adjusted pose below is valid
    Vector3 adjustedPosition_;
    Quaternion adjustedRotation_ = Quaternion::identity();
    bool registered_ = false;
};

}  // namespace engine
