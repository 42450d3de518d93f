/*
 * Chooses which virtual camera is shown and moves the real camera to its view, blending when the
 * choice changes. Each update runs the cameras' stages, picks the best one, advances or starts a
 * blend, writes the resulting view to the transform and field of view, and finally tells listeners
 * about a switch. Two views are carried side by side through the same blend: the shown one and an
 * unadjusted one, which is used for projecting points. Brains list themselves in a shared registry
 * while enabled.
 */
#include "engine/camera_rig/CameraBrain.h"

#include <algorithm>
#include <cstring>

#include "engine/camera_rig/CameraRigRegistry.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace engine {

CameraBrain::CameraBrain() = default;

// The registry keeps raw pointers, so a brain still listed must take itself out; Find is used
// because the registry may already be gone.
CameraBrain::~CameraBrain() {
    if (registered_)
        if (CameraRigRegistry* rig = CameraRigRegistry::Find()) std::erase(rig->brains, this);
}

void CameraBrain::OnEnable() {
    CameraRigRegistry& rig = CameraRigRegistry::Get();
    if (!registered_) rig.brains.push_back(this);
    registered_ = true;
}

void CameraBrain::OnDisable() {
    if (registered_)
        if (CameraRigRegistry* rig = CameraRigRegistry::Find()) std::erase(rig->brains, this);
    registered_ = false;
}

bool CameraBrain::IsLive(const VirtualCamera* camera) const {
    if (!camera) return false;
    if (live_.get() == camera) return true;
    // The outgoing camera counts as live only while its moving view feeds the blend, not when the
    // blend starts from a stored view.
    return blending_ && !blendFromFixed_ && outgoing_.get() == camera;
}

// Share of the blend's time, not its eased weight: 0.5 s into a 2 s blend gives 0.25. Without a
// running blend it is 1.
float CameraBrain::blendProgress() const {
    if (!blending_ || !(blend_.time > 0.0f)) return 1.0f;
    return std::clamp(blendElapsed_ / blend_.time, 0.0f, 1.0f);
}

Camera* CameraBrain::outputCamera() const {
    return GetComponent<Camera>();
}

// The most specific match wins whatever the list order: both names, then a named source to any
// camera, then any camera to a named target. Within one pass the first entry wins.
CameraBlend CameraBrain::BlendFor(const std::string& fromName, const std::string& toName) const {
    const std::string& any = CameraBlendOverride::ANY_CAMERA;
    for (const CameraBlendOverride& o : blendOverrides)
        if (o.from == fromName && o.to == toName) return o.blend;
    for (const CameraBlendOverride& o : blendOverrides)
        if (o.from == fromName && o.to == any) return o.blend;
    for (const CameraBlendOverride& o : blendOverrides)
        if (o.from == any && o.to == toName) return o.blend;
    return defaultBlend;
}

void CameraBrain::UpdateNow() {
    UpdateNow(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::UpdateNow(float deltaTime) {
    // a camera-activated listener that asks for an update must not re-enter this one
    if (updating_) return;
    updating_ = true;
    // Clears the flag on every way out, including an exception from a stage or a listener.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};
    if (deltaTime < 0.0f) deltaTime = 0.0f;

    CameraRigRegistry* rig = CameraRigRegistry::Find();
    std::vector<Handle<VirtualCamera>> cameras;
    // Works on a copy of handles, so a change to the registry during the stages cannot invalidate
    // the loop, and a camera destroyed meanwhile reads as null.
    if (rig) cameras.assign(rig->cameras.begin(), rig->cameras.end());
    for (const Handle<VirtualCamera>& camera : cameras)
        if (camera) camera->UpdateStages(deltaTime);

    VirtualCamera* best = nullptr;
    for (const Handle<VirtualCamera>& camera : cameras) {
        VirtualCamera* c = camera.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Equal priorities go to the camera activated last: with priorities 10, 10 and 5 and
        // activation orders 3, 7 and 9, the second is chosen.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
            best = c;
    }

    // Advanced before a switch is looked for, so a blend begun below is first shown at elapsed 0,
    // and one that has just run out no longer counts as interrupted.
    if (blending_) {
        blendElapsed_ += deltaTime;
        if (blendElapsed_ >= blend_.time) blending_ = false;
    }

    VirtualCamera* previous = live_.get();
    const bool switched = best && best != previous;
    if (switched) {
        if (!hasOutput_) {
            blending_ = false;  // nothing was shown yet: the first camera is cut to
        } else {
            blend_ = BlendFor(previous ? previous->name() : std::string(), best->name());
            if (blend_.isCut()) {
                blending_ = false;
            } else {
                // from a camera that is still there its moving view, else the view last shown
                if (blending_ || !previous) {
                    // The output still holds the last update's view here, so a switch from A to B
                    // interrupted by C carries on from the mixed picture without a jump.
                    blendFrom_ = output_;
                    unadjustedFrom_ = unadjusted_;
                    blendFromFixed_ = true;
                    outgoing_.reset();
                } else {
                    outgoing_ = previous;
                    blendFromFixed_ = false;
                }
                blending_ = true;
                blendElapsed_ = 0.0f;
            }
        }
        live_ = best;
    } else if (!best) {
        // With no camera left the last output stays in place, and the next camera to appear blends
        // from it unless its blend is a cut.
        live_.reset();
    }

    if (VirtualCamera* shown = live_.get()) {
        if (blending_) {
            if (!blendFromFixed_) {
                if (VirtualCamera* from = outgoing_.get()) {
                    // Copied on every update, which is what leaves a last view to hold if the
                    // outgoing camera disappears.
                    blendFrom_ = from->view();
                    unadjustedFrom_ = from->unadjustedView();
                } else {
                    blendFromFixed_ = true;  // gone mid-blend: hold the last view it gave
                }
            }
            const float weight = blend_.Weight(blendElapsed_);
            output_ = CameraView::Lerp(blendFrom_, shown->view(), weight);
            unadjusted_ = CameraView::Lerp(unadjustedFrom_, shown->unadjustedView(), weight);
        } else {
            output_ = shown->view();
            unadjusted_ = shown->unadjustedView();
        }
        hasOutput_ = true;
        Apply();
    }

    // Comes after the new view is applied, so listeners see the finished state; the update flag is
    // still set, so a nested update returns at once.
    if (switched) cameraActivated.Invoke(best, previous);
}

Vector3 CameraBrain::UnadjustedWorldToScreenPoint(Vector3 world) const {
    const Camera* camera = outputCamera();
    if (!camera) return world;
    // Compares bytes rather than values, so only bit-identical poses take the direct path.
    const bool same = std::memcmp(&unadjusted_.position, &output_.position, sizeof output_.position) == 0 &&
                      std::memcmp(&unadjusted_.rotation, &output_.rotation, sizeof output_.rotation) == 0;
    // nothing adjusted: the camera's own answer, to the bit
    if (same || !hasOutput_) return camera->WorldToScreenPoint(world);
    return camera->WorldToScreenPointFrom(world, unadjusted_.position, unadjusted_.rotation);
}

void CameraBrain::Apply() {
    transform()->SetPositionAndRotation(output_.position, output_.rotation);
    if (Camera* camera = outputCamera()) camera->fieldOfView = output_.fieldOfView;
}

}  // namespace engine
