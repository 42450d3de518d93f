#pragma once

#include <string>
#include <vector>

#include "engine/camera_rig/CameraBlend.h"
#include "engine/camera_rig/CameraBlendOverride.h"
#include "engine/camera_rig/CameraView.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class Camera;
class VirtualCamera;

/// Sits beside a Camera and shows the rig's virtual cameras through it. Each update it runs
/// every enabled virtual camera's stages, takes the one with the highest priority (ties: the most
/// recently enabled) as the live camera and, when that changes, blends from what was shown to the
/// new camera with the blend for that pair: the first matching override (exact names, then
/// from-to-any, then any-to, in list order within each), else `defaultBlend`. The very first live
/// camera is cut to. A change during a blend blends on from the view shown at that moment. The
/// result is written to the camera's transform and field of view.
/// An enabled brain updates itself once per frame after every LateUpdate (game time, or
/// unscaled time with `useUnscaledTime`); UpdateNow runs an update at any time.
class CameraBrain : public Behaviour {
public:
    CameraBrain();
    ~CameraBrain() override;

    const char* TypeName() const override { return "CameraBrain"; }

    CameraBlend defaultBlend{CameraBlendStyle::EaseInOut, 2.0f};
    std::vector<CameraBlendOverride> blendOverrides;
    bool useUnscaledTime = false;

    /// Raised when a virtual camera becomes live, with it and the one live before (null at first).
    /// Listeners may change priorities; the change is applied by the next update.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    /// The live virtual camera; null before the first update that found one, or once it is gone.
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool IsLive(const VirtualCamera* camera) const;
    bool IsBlending() const { return blending_; }
    /// Progress of the running blend, 0..1 before easing (1 when none runs).
    float blendProgress() const;
    /// The view written to the camera by the last update.
    const CameraView& currentView() const { return output_; }
    /// The same blend of the cameras' plain views, without their adjustments (confining,
    /// keeping a point in the picture; VirtualCamera): what the camera would show unadjusted.
    const CameraView& unadjustedView() const { return unadjusted_; }
    /// Pixel position of a world point in unadjustedView() through the output camera's lens and
    /// viewport (Camera::WorldToScreenPoint's answer when nothing is adjusted); without an
    /// output camera, the point itself.
    Vector3 UnadjustedWorldToScreenPoint(Vector3 world) const;
    /// The Camera on the same object (may be null; the state is then only reported).
    Camera* outputCamera() const;

    /// One update with the frame's delta time (game or unscaled, as set).
    void UpdateNow();
    /// One update advancing `deltaTime` seconds.
    void UpdateNow(float deltaTime);

    /// The blend used from `fromName` to `toName` (see the class comment).
    CameraBlend BlendFor(const std::string& fromName, const std::string& toName) const;

    template <class V>
    void Reflect(V& v) {
        v("defaultBlend", defaultBlend);
        v("blendOverrides", blendOverrides);
        v("useUnscaledTime", useUnscaledTime);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    Handle<VirtualCamera> live_;
    Handle<VirtualCamera> outgoing_;
    CameraView blendFrom_;  // fixed start of a blend whose outgoing camera is gone or was mid-blend
    CameraView unadjustedFrom_;  // the same for the plain views
    bool blendFromFixed_ = false;
    CameraBlend blend_;
    float blendElapsed_ = 0.0f;
    bool blending_ = false;
    bool updating_ = false;
    bool hasOutput_ = false;
    bool registered_ = false;
    CameraView output_;
    CameraView unadjusted_;
};

}  // namespace engine
