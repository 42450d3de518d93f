/*
 * Collects textured quads, two triangles each, in a CPU-side vertex list and draws them later from
 * the shared interface vertex buffer. Add opens a new batch when the texture differs from the last
 * quad's; Flush uploads the whole list once and then issues one draw per batch over that batch's
 * vertex range.
 */
#include "engine/render/UiQuads.h"

#include <algorithm>

#include "engine/render/PassResources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextSystem.h"

namespace engine {

void UiQuads::Add(const Vector3 c[4], const float uv[4], const uint8_t color[4], TextureHandle texture) {
    if (batches_.empty() || batches_.back().texture.id != texture.id)
        batches_.push_back({texture, static_cast<int>(vertices_.size()), 0});
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float vs[4] = {uv[1], uv[3], uv[3], uv[1]};
    // Corners 0, 1, 2 and 0, 2, 3 share the diagonal from bottom-left to top-right; corner 2 takes
    // us[2] and vs[2], which are u1 and v1.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        UiVertex v;
        v.position[0] = c[k].x;
        v.position[1] = c[k].y;
        v.uv[0] = us[k];
        v.uv[1] = vs[k];
        std::copy(color, color + 4, v.color);
        vertices_.push_back(v);
    }
    batches_.back().count += 6;
}

void UiQuads::Flush(RenderDevice& device, const PassResources& gpu, TextSystem& text, int width, int height) {
    if (vertices_.empty()) return;
    text.Upload();
    device.UpdateBuffer(gpu.uiVertices, vertices_.data(), vertices_.size() * sizeof(UiVertex));
    UniformList u;
    u.Vec2("uTargetSize", static_cast<float>(width), static_cast<float>(height)).Sampler("uTexture", 0);
    for (const Batch& b : batches_) {
        DrawCall d;
        d.shader = gpu.ui;
        d.geometry = gpu.uiGeometry;
        d.first = b.first;
        d.count = b.count;
        d.textures[0] = b.texture;
        d.uniforms = &u;
        d.blend = BlendMode::Alpha;
        d.cull = CullMode::None;
        d.depth = DepthMode::Off;
        device.Draw(d);
    }
    vertices_.clear();
    batches_.clear();
}

}  // namespace engine
