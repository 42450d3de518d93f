#pragma once

#include "engine/render/RenderTypes.h"

namespace engine {

class Material;
class MaterialCache;
class RenderDevice;

/// Draws a recorded frame through the recorder's material before it is read back: one
/// full-screen draw of the frame into a target of the same size, each pixel
///     frame x colour x texture(uv x tiling) + emission
/// with the material's colour, texture (white when none), tiling and emission, resolved by the
/// renderer's material cache as for a surface (a material that cannot be used draws magenta
/// and is logged once there). Lighting and the world shaders play no part: the frame is an
/// image, not a surface. Device objects are made on first use and belong to one device.
class GifFramePass {
public:
    GifFramePass() = default;
    GifFramePass(const GifFramePass&) = delete;
    GifFramePass& operator=(const GifFramePass&) = delete;

    /// The target holding `source` (width x height, its whole colour) drawn through `material`;
    /// none when the device cannot build the pass's shader (logged once), so the caller keeps
    /// the plain frame.
    RenderTargetHandle Apply(RenderDevice& device, MaterialCache& materials, const Material& material,
                             RenderTargetHandle source, int width, int height);
    /// Gives the device objects back to `device` (the one Apply used).
    void Release(RenderDevice& device);
    /// Forgets the device objects without touching a device that is gone.
    void Forget();

private:
    bool failed_ = false;
    ShaderHandle shader_;
    BufferHandle vertices_;
    GeometryHandle quad_;
    RenderTargetHandle target_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
