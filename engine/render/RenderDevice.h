#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

/// The one place that talks to the graphics API. Objects are made from description structs and
/// named by small handles; the null twin (CreateNull) hands out the same handles and draws
/// nothing, so a headless run collects and submits exactly like a windowed one. One thread at a
/// time: a GL device is used on the thread its context is current on, for its whole life; it may
/// be made on one thread and handed to another together with the context (RenderStartup).
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// A device over the GL context current on this thread: GL 3.3 core or GLES 3.0 and up.
    /// Returns null and sets `error` (one line) when the context is older or missing.
    /// With a `programCache` folder (made when first needed in its existing parent) and a context that can hand out
    /// program binaries, CreateShader loads a program saved there by an earlier run instead of
    /// compiling it, and saves each program it does compile. The cache never fails a shader: a
    /// missing, damaged or refused file means compiling, and a folder that cannot be written
    /// logs one warning and is then only read.
    static std::unique_ptr<RenderDevice> CreateGl(std::string* error,
                                                  const std::filesystem::path& programCache = {});
    static std::unique_ptr<RenderDevice> CreateNull();

    virtual bool isNull() const = 0;
    /// "GL 4.5 (llvmpipe ...)" or "null".
    virtual std::string description() const = 0;

    virtual BufferHandle CreateBuffer(const BufferDesc& desc) = 0;
    /// Replaces the contents (growing the buffer when needed).
    virtual void UpdateBuffer(BufferHandle buffer, const void* data, size_t sizeBytes) = 0;
    virtual void DestroyBuffer(BufferHandle buffer) = 0;

    virtual TextureHandle CreateTexture(const TextureDesc& desc) = 0;
    /// Writes a rectangle of pixels (x, y from the bottom left) in the texture's format.
    virtual void UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                               const void* pixels) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    /// Compiles and links (or loads the program from the program cache); a failure logs the
    /// shader's name and the compiler's message and returns none.
    virtual ShaderHandle CreateShader(const ShaderDesc& desc) = 0;
    /// Whether CreateShader uses a program cache (a folder was given and the context can save
    /// program binaries); false on the null device.
    virtual bool cachesPrograms() const = 0;
    /// How many CreateShader calls so far were served from the program cache without compiling.
    virtual int programsLoadedFromCache() const = 0;
    virtual void DestroyShader(ShaderHandle shader) = 0;

    virtual GeometryHandle CreateGeometry(const GeometryDesc& desc) = 0;
    virtual void DestroyGeometry(GeometryHandle geometry) = 0;

    virtual RenderTargetHandle CreateRenderTarget(const RenderTargetDesc& desc) = 0;
    virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;
    /// The colour (or depth) texture of a target, for sampling in later passes.
    virtual TextureHandle ColorTexture(RenderTargetHandle target) const = 0;
    virtual TextureHandle DepthTexture(RenderTargetHandle target) const = 0;

    /// Binds the target (none: the window), sets the viewport and clears what is asked.
    virtual void BeginPass(const PassDesc& pass) = 0;
    virtual void Draw(const DrawCall& draw) = 0;
    /// Hands what was drawn so far to the driver without waiting for it, so a driver that draws
    /// on threads of its own starts on it while the caller prepares the rest of the frame.
    virtual void Flush() {}

    /// RGBA8 pixels of a rectangle of a target's colour, rows bottom-up; the null device answers
    /// zeros.
    virtual std::vector<uint8_t> ReadPixels(RenderTargetHandle target, int x, int y, int width,
                                            int height) = 0;
    /// Copies a rectangle of `source`'s colour from the bottom left, scaled (linear filtering)
    /// onto the whole of `dest`.
    virtual void CopyTarget(RenderTargetHandle source, int sourceWidth, int sourceHeight,
                            RenderTargetHandle dest, int destWidth, int destHeight) = 0;
    /// Starts reading a target's whole colour back without waiting for the drawing to finish
    /// (a fence on GL; the pixels are copied once it has passed); FinishRead hands them over a
    /// frame or two later. The target must live until then. Both devices answer through the
    /// same calls; the null one has zeros ready at once.
    virtual ReadbackHandle StartRead(RenderTargetHandle target, int width, int height) = 0;
    /// True with `pixels` (RGBA, rows bottom-up) once the read is done, which ends it; false while
    /// it is not done yet, or for an unknown handle. `wait` blocks until it is done.
    virtual bool FinishRead(ReadbackHandle read, std::vector<uint8_t>& pixels, bool wait) = 0;
    /// Ends a read whose pixels are no longer wanted.
    virtual void CancelRead(ReadbackHandle read) = 0;
    /// Makes what was drawn multisampled into a target readable as its colour texture (reads,
    /// copies and presents do it themselves; a draw that samples ColorTexture needs it first).
    /// Nothing for a target that is not multisampled, and on the null device.
    virtual void ResolveTarget(RenderTargetHandle target) { (void)target; }
    /// Copies a target's colour onto the window's back buffer, scaled to the given size.
    virtual void PresentToWindow(RenderTargetHandle target, int sourceWidth, int sourceHeight,
                                 int windowWidth, int windowHeight) = 0;

    /// Hands the immediate-mode pass the right to draw into the current pass (binds nothing).
    virtual void ResetState() = 0;

    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

protected:
    /// Handles count up per kind from 1 in both devices, so equal calls give equal handles.
    uint32_t NextId(int kind) { return ++next_[kind]; }
    RenderStats stats_;

private:
    uint32_t next_[5] = {};
};

}  // namespace engine
