#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Material;
class TextSystem;
class Camera;

/// Counts of the last drawn frame, for tests and benchmarks.
struct FrameInfo {
    int renderers = 0;     ///< mesh renderers collected
    int batches = 0;       ///< opaque draw calls (one per material shader, texture and mesh)
    int labels = 0;
    int canvases = 0;
    int drawCalls = 0;     ///< all device draws of the frame
    bool shadows = false;
};

/// Draws the loaded scenes through a RenderDevice into its own colour target, one fixed list
/// of passes over what it collected from the scene: shadow map, opaque (batched by shader,
/// texture and mesh, instanced), sky, transparent (back to front), name labels, canvases by
/// sorting order, then the immediate-mode pass. Collecting reads components; passes never do.
/// A material whose shader or texture cannot be used draws magenta; the problem is logged once
/// per asset, naming it.
class SceneRenderer {
public:
    explicit SceneRenderer(RenderDevice& device);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws one frame of `width` x `height` pixels into frameTarget(), or straight into the
    /// window while drawing to it is on and no capture was asked for.
    void Render(int width, int height);
    /// Draws frames into the window's back buffer (no copy per frame); off by default. A frame
    /// that must be read back (a screenshot) asks for CaptureNextFrame first.
    void SetDrawToWindow(bool value) { drawToWindow_ = value; }
    /// The next Render draws into frameTarget() (then copied to the window by the caller).
    void CaptureNextFrame() { captureNext_ = true; }
    /// Whether the last Render drew into frameTarget() (so it must be presented by a copy).
    bool lastFrameInTarget() const { return lastInTarget_; }

    RenderDevice& device() { return device_; }
    TextSystem& text() { return *text_; }
    RenderTargetHandle frameTarget() const { return frame_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    /// The last frame's pixels, RGBA rows bottom-up (zeros on the null device).
    std::vector<uint8_t> ReadFrame();
    const FrameInfo& lastFrame() const { return info_; }
    /// The last frame as the bytes of a PNG of the frame's size; false with `error` set when
    /// the device draws nothing or the frame was not captured.
    bool EncodePng(std::vector<uint8_t>* png, std::string* error);
    /// EncodePng written whole to `file` (AtomicFileWriter: an older file stays until the new
    /// one is complete, and only the file is created, not its folder); false with `error` set
    /// when it could not be encoded or written.
    bool SavePng(const std::filesystem::path& file, std::string* error);

    /// Draws each pass's pipeline once, with a stand-in cube and quads, into the targets a first
    /// frame of `width` x `height` pixels with a shadow map of `shadowSize` (0: none) uses, then
    /// clears them. A driver that builds code per pipeline state (a software rasteriser does)
    /// builds it here instead of in the first frame. Reads no engine state, so it may run on
    /// the thread that made the device while the game is being set up.
    void Prewarm(int width, int height, int shadowSize);

    /// Runs at the end of every frame with the frame target bound (the immediate-mode pass).
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    /// The world-to-view and projection used when the scene has no camera: the arena seen from
    /// behind and above.
    static Matrix4x4 DefaultView(Vector3* position);

private:
    struct Resolved {
        int shader = 0;  // 0 lit, 1 unlit
        bool transparent = false;
        bool magenta = false;
        TextureHandle texture;
        float tiling[2] = {1, 1};
    };
    struct Item {
        Resolved look;
        int geometry = 0;  // a PrimitiveType, or kLowSphere
        InstanceData instance{};
        bool casts = true;
        float distance = 0;  // to the camera, for back-to-front order
    };
    struct View {
        Matrix4x4 view;
        Matrix4x4 projection;
        Matrix4x4 viewProjection;
        Vector3 position;
        int viewport[4] = {0, 0, 1, 1};
        float fieldOfView = 60;
        const Camera* camera = nullptr;
    };
    struct UiBatch {
        TextureHandle texture;
        int first = 0;
        int count = 0;
    };

    /// The view of a frame without cameras: DefaultView over the whole target.
    static View FallbackView(int width, int height);
    void EnsureTargets(int width, int height, int shadowSize);
    Resolved Resolve(const Material* material);
    TextureHandle LoadTexture(const std::string& path, bool* ok);
    void Collect(const View& view);
    void ShadowPass(int viewportSize, bool clear);
    void DrawOpaque(const View& view);
    void DrawSky(const View& view);
    void DrawTransparent(const View& view);
    void DrawLabels(const View& view);
    void DrawCanvases();
    void FlushUi();
    void Quad(const Vector3 corners[4], const float uv[4], const uint8_t color[4], TextureHandle texture);

    RenderDevice& device_;
    std::unique_ptr<TextSystem> text_;
    ShaderHandle lit_, unlit_, depth_, sky_, ui_;
    // the six primitives, then coarse versions for small details (eyes) and far bodies
    static constexpr int kLowSphere = 6;
    static constexpr int kLowCapsule = 7;
    static constexpr int kGeometries = 8;
    GeometryHandle meshes_[kGeometries];
    BufferHandle meshVertices_[kGeometries], meshIndices_[kGeometries];
    int meshIndexCount_[kGeometries] = {};
    BufferHandle instances_;
    GeometryHandle fullscreen_;
    BufferHandle fullscreenVertices_;
    BufferHandle uiVertices_;
    GeometryHandle uiGeometry_;
    TextureHandle white_;
    RenderTargetHandle frame_;
    RenderTargetHandle shadow_;
    int frameWidth_ = 0, frameHeight_ = 0, shadowSize_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;

    std::unordered_map<std::string, TextureHandle> textures_;
    std::set<std::string> reported_;
    std::function<void()> overlay_;
    FrameInfo info_;

    // frame scratch
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<InstanceData> instanceData_;
    struct Batch {
        int shader;  // 0 lit, 1 unlit
        TextureHandle texture;
        float tiling[2];
        int geometry;
        int first, count, casters;
    };
    std::vector<Batch> batches_;
    std::vector<UiVertex> uiData_;
    std::vector<UiBatch> uiBatches_;
    Vector3 sceneCenter_;
    float sceneRadius_ = 10;
    Matrix4x4 lightViewProj_;
    Vector3 sunDirection_;
    float sunColor_[3] = {1, 1, 1};
    float shadowStrength_ = 0.6f;
    float ambient_ = 1.0f;  ///< the scene's ambient intensity, read when the frame begins
    float zenith_[3] = {}, horizon_[3] = {}, ground_[3] = {};
    bool shadowsOn_ = false;
    bool drawToWindow_ = false;
    bool captureNext_ = false;
    bool lastInTarget_ = true;
    UniformList opaqueUniforms_;
};

}  // namespace engine
