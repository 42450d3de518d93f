/*
 * Implements the render device without graphics calls, so code written against RenderDevice can
 * run with no GPU. Creation yields handles from NextId, and most other operations do nothing.
 * State is kept only where a caller can ask for it back: the textures of each render target, the
 * size of each pending read, and the draw statistics. Reads answer with zeroed pixels of the
 * requested size.
 */
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

/// Hands out handles like the GL device and counts draws; nothing reaches a GPU.
class NullRenderDevice final : public RenderDevice {
public:
    bool isNull() const override { return true; }
    std::string description() const override { return "null"; }

    // The argument to NextId differs for each kind of resource, 0 to 4 in this class; a target's
    // own textures must use 1, as CreateTexture does.
    BufferHandle CreateBuffer(const BufferDesc&) override { return {NextId(0)}; }
    void UpdateBuffer(BufferHandle, const void*, size_t) override {}
    void DestroyBuffer(BufferHandle) override {}
    TextureHandle CreateTexture(const TextureDesc&) override { return {NextId(1)}; }
    void UpdateTexture(TextureHandle, int, int, int, int, const void*) override {}
    void DestroyTexture(TextureHandle) override {}
    ShaderHandle CreateShader(const ShaderDesc&) override { return {NextId(2)}; }
    void DestroyShader(ShaderHandle) override {}
    bool cachesPrograms() const override { return false; }
    int programsLoadedFromCache() const override { return 0; }
    GeometryHandle CreateGeometry(const GeometryDesc&) override { return {NextId(3)}; }
    void DestroyGeometry(GeometryHandle) override {}

    RenderTargetHandle CreateRenderTarget(const RenderTargetDesc& desc) override {
        RenderTargetHandle h{NextId(4)};
        // the GL device makes the target's textures through the same counter
        Target t;
        if (desc.color) t.color = {NextId(1)};
        // A depth buffer gets a texture handle only if the description also asks for depthTexture
        // or sampledDepth; otherwise DepthTexture returns a default handle for this target.
        if (desc.depth && (desc.depthTexture || desc.sampledDepth)) t.depth = {NextId(1)};
        targets_[h.id] = t;
        return h;
    }
    void DestroyRenderTarget(RenderTargetHandle target) override { targets_.erase(target.id); }
    TextureHandle ColorTexture(RenderTargetHandle target) const override {
        auto it = targets_.find(target.id);
        // An unknown or destroyed target gives a default handle instead of failing.
        return it == targets_.end() ? TextureHandle{} : it->second.color;
    }
    TextureHandle DepthTexture(RenderTargetHandle target) const override {
        auto it = targets_.find(target.id);
        return it == targets_.end() ? TextureHandle{} : it->second.depth;
    }

    void BeginPass(const PassDesc&) override {}
    void Draw(const DrawCall& draw) override {
        ++stats_.drawCalls;
        // A count of zero or less is a plain draw and adds one instance, so draws with counts 0
        // and 5 add 6 in total.
        stats_.instances += draw.instanceCount > 0 ? draw.instanceCount : 1;
    }
    std::vector<uint8_t> ReadPixels(RenderTargetHandle, int, int, int width, int height) override {
        // Four bytes per pixel: 3x2 gives 24 zeros. Widening to size_t first keeps the product out
        // of int arithmetic.
        return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0);
    }
    void CopyTarget(RenderTargetHandle, int, int, RenderTargetHandle, int, int) override {}
    ReadbackHandle StartRead(RenderTargetHandle, int width, int height) override {
        // Incremented before use, so the first read has id 1.
        ReadbackHandle h{++nextRead_};
        reads_[h.id] = static_cast<size_t>(width) * height * 4;
        return h;
    }
    // Each read can be finished once: its entry is erased on success, and a second call, or one
    // after CancelRead, returns false and leaves pixels untouched. The last argument is ignored
    // because the answer is ready at once.
    bool FinishRead(ReadbackHandle read, std::vector<uint8_t>& pixels, bool) override {
        auto it = reads_.find(read.id);
        if (it == reads_.end()) return false;
        pixels.assign(it->second, 0);
        reads_.erase(it);
        return true;
    }
    void CancelRead(ReadbackHandle read) override { reads_.erase(read.id); }
    void PresentToWindow(RenderTargetHandle, int, int, int, int) override {}
    void ResetState() override {}

private:
    struct Target {
        TextureHandle color;
        TextureHandle depth;
    };
    std::unordered_map<uint32_t, Target> targets_;
    std::unordered_map<uint32_t, size_t> reads_;  // bytes each read answers
    uint32_t nextRead_ = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateNull() { return std::make_unique<NullRenderDevice>(); }

}  // namespace engine
