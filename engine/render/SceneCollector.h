#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/ShadowFit.h"

namespace engine {

class MaterialCache;

/// Reads the loaded scenes (the active one, then the one kept across loads) into a SceneFrame:
/// the only part of drawing that reads components. Objects inactive in the hierarchy, disabled
/// renderers and disabled canvases are left out. Each step replaces its part of the frame;
/// CollectViews comes first (the others use the first view), then the renderer calls the rest
/// just before the pass that draws them, so work such as a canvas's layout happens while the
/// device is busy with the part before. Materials and sprites resolve through the cache.
class SceneCollector {
public:
    explicit SceneCollector(MaterialCache& materials) : materials_(materials) {}

    /// One view per camera, or the default view over the whole `width` x `height` target.
    void CollectViews(int width, int height, SceneFrame& frame);
    /// The primitive and avatar renderers (an avatar posed by its animator, eyes on near ones),
    /// sorted into batches and back to front; the sun (the first enabled light, else a warm
    /// afternoon sun), the sky colours and the shadow map's light view over what is drawn.
    /// Does not decide `frame.shadows`: that needs the renderer's shadow map.
    void CollectWorld(SceneFrame& frame);
    /// The particle systems' live particles (appended to frame.instances, so after
    /// CollectWorld) and the line renderers' bands facing the first view's camera, each kind in
    /// creation order (from their own lists, not from a walk of the scene).
    void CollectEffects(SceneFrame& frame);
    /// The TextMesh labels in front of the first view's camera, far first. A label fades with
    /// its depth: full colour up to kLabelFadeStart units, then its alpha falls linearly to
    /// kLabelFarAlpha of its own at kLabelFadeEnd and beyond, so the near names read first.
    void CollectLabels(SceneFrame& frame);
    static constexpr float kLabelFadeStart = 24.0f;
    static constexpr float kLabelFadeEnd = 56.0f;
    static constexpr float kLabelFarAlpha = 0.35f;
    /// The root canvases by sorting order (world-space ones only with a main camera), each
    /// laid out at the drawable size first, with their images and texts.
    void CollectCanvases(SceneFrame& frame);

    /// The view of a frame without cameras: DefaultView over the whole target.
    static SceneFrame::View FallbackView(int width, int height);
    /// The world-to-view used when the scene has no camera: the arena seen from behind and above.
    static Matrix4x4 DefaultView(Vector3* position);
    /// World-to-view for a pose looking along its +z (view space looks down -z).
    static Matrix4x4 ViewFromPose(Vector3 position, Quaternion rotation);
    /// The sun of a scene without a light.
    static Quaternion DefaultSunRotation();
    /// The instance of one draw: its model matrix, colour, emission and whether it receives
    /// shadows.
    static InstanceData Instance(const Matrix4x4& model, Color color, Color emission, bool receive);

private:
    MaterialCache& materials_;
    std::vector<ShadowFit::Box> shadowBoxes_;  ///< this frame's renderers, for the shadow map's fit
};

}  // namespace engine
