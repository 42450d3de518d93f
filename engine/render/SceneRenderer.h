#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/FrameInfo.h"
#include "engine/render/PassResources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/UiQuads.h"

namespace engine {

class DebugLinePass;
class Material;
class MaterialCache;
struct RenderImage;
class SceneCollector;
class TextSystem;

/// Draws the loaded scenes through a RenderDevice into its own colour target, one fixed list
/// of passes over what it collected from the scene: shadow map, opaque (batched by shader,
/// texture and mesh, instanced), sky, transparent (back to front), name labels, canvases by
/// sorting order, then the immediate-mode pass. Line renderers' bands go after the sky, particle
/// systems after the transparent objects, debug lines (DebugLines.h) over each view after
/// those. A camera with image effects (ImageEffect.h) draws its view into an off-screen image
/// (with a depth texture when its depthTextureMode asks), which the effects then draw into the
/// camera's rectangle of the frame. Collecting reads components; passes never do (the image
/// effects' own OnRenderImage calls are the one exception, made by the renderer between passes).
/// A material whose shader or texture cannot be used draws magenta; the problem is logged once
/// per asset, naming it.
/// The parts: SceneCollector reads the scene into a SceneFrame, MaterialCache resolves
/// materials and textures, the world passes (WorldPasses.h) and the canvas pass (CanvasPass.h)
/// draw the frame. The renderer owns the device objects and runs the passes in order.
class SceneRenderer {
public:
    explicit SceneRenderer(RenderDevice& device);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws one frame of `width` x `height` pixels into frameTarget(), or straight into the
    /// window while drawing to it is on and no capture was asked for. A quality level with a
    /// render scale below 1 or with MSAA always draws into frameTarget(), at the scaled size (frameWidth(),
    /// frameHeight()), laid out in the full size's pixels; the caller stretches it to the window.
    void Render(int width, int height);
    /// Draws frames into the window's back buffer (no copy per frame); off by default. A frame
    /// that must be read back (a screenshot) asks for CaptureNextFrame first.
    void SetDrawToWindow(bool value) { drawToWindow_ = value; }
    /// The next Render draws into frameTarget() (then copied to the window by the caller).
    void CaptureNextFrame() { captureNext_ = true; }
    /// Whether the last Render drew into frameTarget() (so it must be presented by a copy).
    bool lastFrameInTarget() const { return lastInTarget_; }

    RenderDevice& device() { return device_; }
    /// The cache resolving materials for this renderer's device (passes drawing a material).
    MaterialCache& materials() { return *materials_; }
    TextSystem& text() { return *text_; }
    RenderTargetHandle frameTarget() const { return frame_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    /// The last frame's pixels, RGBA rows bottom-up (zeros on the null device).
    std::vector<uint8_t> ReadFrame();
    const FrameInfo& lastFrame() const { return info_; }
    /// What the last frame collected: its views, labels and canvas elements in pixels.
    const SceneFrame& lastScene() const { return scene_; }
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
    void EnsureTargets(int width, int height, int shadowSize);
    void UploadInstances();
    void EnsureEffectResources();
    /// Draws one view's world passes into the current device pass.
    void DrawView(const SceneFrame::View& view);
    /// Draws `view` into its off-screen images and through its effects into `output`.
    void DrawViewThroughEffects(size_t index, const SceneFrame::View& view, const int (&output)[4],
                                RenderTargetHandle target);
    void BlitImage(const RenderImage& source, const RenderImage& destination, const Material* material);
    ShaderHandle EffectShader(const std::string& name);

    RenderDevice& device_;
    std::unique_ptr<TextSystem> text_;
    PassResources gpu_;
    BufferHandle meshVertices_[SceneFrame::kGeometries], meshIndices_[SceneFrame::kGeometries];
    BufferHandle instances_;
    BufferHandle fullscreenVertices_;
    RenderTargetHandle frame_;
    int frameWidth_ = 0, frameHeight_ = 0, shadowSize_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    int samples_ = 1, targetSamples_ = 1;  // MSAA asked for this frame, and the target's

    std::unique_ptr<MaterialCache> materials_;
    std::unique_ptr<SceneCollector> collector_;
    std::unique_ptr<DebugLinePass> lines_;  ///< made on the first frame with debug lines
    // a camera's off-screen images, by view index: the view, and the spare an effect chain
    // of more than one effect draws through
    struct EffectImages {
        RenderTargetHandle view, spare;
        int width = 0, height = 0, samples = 1;
        bool depth = false;
    };
    std::vector<EffectImages> effectImages_;
    std::map<std::string, ShaderHandle> effectShaders_;
    std::function<void()> overlay_;
    FrameInfo info_;

    SceneFrame scene_;  // this frame's collected data, kept for its lists' memory
    UiQuads quads_;
    bool drawToWindow_ = false;
    bool captureNext_ = false;
    bool lastInTarget_ = true;
};

}  // namespace engine
