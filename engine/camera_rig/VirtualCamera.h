#pragma once

#include <cstdint>
#include <string>

#include "engine/camera_rig/CameraView.h"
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

    /// The view as of the last rig update (before the first: the object's pose and the lens).
    CameraView view() const;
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
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Validate(const ReadContext& ctx, const std::string& path) const;
    uint64_t activationOrder_ = 0;
    bool hasHistory_ = false;  // false: the next update snaps
    bool registered_ = false;
};

}  // namespace engine
