#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/ColorGrade.h"
#include "engine/render/DebugLines.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
class ImageEffect;

/// Everything one frame draws, as plain data: the views, the world's draw items and batches,
/// the light and sky, the name labels and the canvas elements. SceneCollector fills it from
/// the scene; the passes draw from it and read no component. Kept by the renderer from frame
/// to frame so its lists keep their memory.
struct SceneFrame {
    // geometry indices: the six primitives (a PrimitiveType), then coarse versions for small
    // details (eyes) and far bodies
    static constexpr int kLowSphere = 6;
    static constexpr int kLowCapsule = 7;
    static constexpr int kGeometries = 8;

    /// One camera's view, or the default one of a scene without cameras.
    struct View {
        Matrix4x4 view;
        Matrix4x4 projection;
        Matrix4x4 viewProjection;
        Vector3 position;
        int viewport[4] = {0, 0, 1, 1};
        float fieldOfView = 60;
        const Camera* camera = nullptr;  ///< only for its background colour; none for the default view
        /// The camera's enabled image effects in component order: the view is drawn off screen
        /// and handed through them to its viewport (the renderer calls them).
        std::vector<ImageEffect*> effects;
        bool depthTexture = false;  ///< the effects' source image carries the view's depth
        /// The grade the world's shaders apply to what they draw: the camera's one effect when
        /// that is a grade of each pixel alone (`effects` is then empty), else none.
        ColorGrade grade;
        bool graded = false;  ///< `grade` is the camera's effect's
    };
    /// One drawn mesh.
    struct Item {
        MaterialLook look;
        int geometry = 0;  ///< a PrimitiveType, kLowSphere or kLowCapsule
        InstanceData instance{};
        bool casts = true;
        float distance = 0;  ///< squared, to the first view's camera, for back-to-front order
    };
    /// A run of opaque items sharing shader, texture, tiling and geometry: one instanced draw
    /// over instances[first, first + count), whose first `casters` items cast shadows.
    struct Batch {
        int shader;  ///< a MaterialLook::Shader
        TextureHandle texture;
        float tiling[2];
        float offset[2];
        int geometry;
        int first, count, casters;
    };
    /// A world-space name label, placed on the screen.
    struct Label {
        std::string text;
        int anchor = 0;  ///< a TextAnchor: column anchor % 3, row anchor / 3
        Color color;
        Vector3 screen;  ///< pixels, z the depth in front of the camera
        float pixels = 0;  ///< font size in pixels
    };
    /// One image or one text of a canvas, in drawing order, corners in pixels (bottom-left,
    /// top-left, top-right, bottom-right).
    struct CanvasElement {
        bool isText = false;
        std::array<Vector3, 4> corners{};
        uint8_t color[4] = {};  ///< already faded by the canvas groups above
        float scale = 1;        ///< the canvas's scale factor
        // an image
        TextureHandle texture;
        bool magenta = false;  ///< its sprite cannot be loaded
        bool sliced = false;   ///< drawn as nine patches
        float uv[4] = {0, 0, 1, 1};  ///< texture corners u0, v0, u1, v1 of an unsliced picture
        // a text
        std::string text;
        int alignment = 0;  ///< a TextAnchor
        bool bestFit = false;
        int minSize = 0, maxSize = 0, fontSize = 0;
    };

    std::vector<View> views;  ///< never empty once collected; the first one places labels

    std::vector<Item> opaque;       ///< in batch order
    std::vector<Item> transparent;  ///< far first
    std::vector<Batch> batches;
    /// The batches' instances, then one per transparent item (from transparentFirst), then the
    /// particles' (each ParticleBatch names its run).
    std::vector<InstanceData> instances;
    int transparentFirst = 0;
    /// One particle system's particles: an instanced draw of camera-facing squares over
    /// instances[first, first + count) (centre in the model's translation, size in its first
    /// entry), after the transparent items.
    struct ParticleBatch {
        int first = 0, count = 0;
        TextureHandle texture;  ///< white when the material has none
        bool textured = false;  ///< false: each particle is a soft round spot
        bool additive = false;
    };
    std::vector<ParticleBatch> particles;
    /// The line renderers' bands as triangles in world space, drawn after the sky, depth tested.
    std::vector<LineVertex> ribbons;
    int renderers = 0;

    Vector3 sunDirection;  ///< towards the sun
    float sunColor[3] = {1, 1, 1};  ///< colour times intensity
    float shadowStrength = 0.6f;
    float ambient = 1.0f;
    float zenith[3] = {}, horizon[3] = {}, ground[3] = {};
    Matrix4x4 lightViewProj;
    bool shadows = false;  ///< a shadow map is drawn and sampled this frame
    /// One shadow-map texel in texture units when the edge is filtered over four taps; 0 for
    /// the single tap.
    float shadowSoftTexel = 0.0f;
    /// Metres from the first view's camera where shadows end; they fade over its last fifth.
    float shadowDistance = 40.0f;
    /// The caster's depth tolerance, in the shadow map's depth units.
    float shadowBias = 0.0015f;

    std::vector<DebugLine> lines;  ///< the debug lines' drawers', drawn over every view

    std::vector<Label> labels;  ///< far first, so near ones read on top
    std::vector<CanvasElement> canvas;  ///< all canvases' elements, by sorting order
    int canvases = 0;
};

}  // namespace engine
