/*
 * Draws one full-screen quad that runs a source frame through a material and hands back the target
 * holding the result. Apply builds the shader and quad on first use, keeps them for later calls,
 * and rebuilds the target when the requested size changes. Those handles belong to the device that
 * made them, so Release must get that same device, while Forget clears the handles without calling
 * a device. After either one, the next Apply starts from nothing.
 */
#include "engine/gif/GifFramePass.h"

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialCache.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

ShaderDesc FrameShader() {
    ShaderDesc d;
    d.name = "GifFrame";
    d.vertexSource = R"(
in vec3 aPosition;
in vec4 aUiUv;
out vec2 vUv;
void main() {
    vUv = aUiUv.xy;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";
    // Alpha is written as 1 whatever the frame or the material holds, and the clamp keeps a strong
    // emission from leaving the 0 to 1 range.
    d.fragmentSource = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uTiling;
out vec4 fragColor;
void main() {
    vec4 c = texture(uFrame, vUv) * uColor * texture(uTexture, vUv * uTiling);
    fragColor = vec4(clamp(c.rgb + uEmission, 0.0, 1.0), 1.0);
}
)";
    return d;
}

}  // namespace

RenderTargetHandle GifFramePass::Apply(RenderDevice& device, MaterialCache& materials, const Material& material,
                                       RenderTargetHandle source, int width, int height) {
    if (failed_) return {};
    if (!shader_) {
        shader_ = device.CreateShader(FrameShader());
        if (!shader_) {
            // Remembered so that later calls return at once instead of building the shader and
            // logging again for each frame.
            failed_ = true;
            Log::Error("GIF frames are kept without their material: the frame pass's shader did not build");
            return {};
        }
        // two triangles over the whole target, as the Ui layout: position, uv, colour
        const UiVertex corners[6] = {{{-1, -1}, {0, 0}, {255, 255, 255, 255}}, {{1, -1}, {1, 0}, {255, 255, 255, 255}},
                                     {{1, 1}, {1, 1}, {255, 255, 255, 255}},   {{-1, -1}, {0, 0}, {255, 255, 255, 255}},
                                     {{1, 1}, {1, 1}, {255, 255, 255, 255}},   {{-1, 1}, {0, 1}, {255, 255, 255, 255}}};
        BufferDesc buffer;
        buffer.data = corners;
        buffer.sizeBytes = sizeof corners;
        vertices_ = device.CreateBuffer(buffer);
        GeometryDesc geometry;
        geometry.layout = VertexLayout::Ui;
        geometry.vertices = vertices_;
        quad_ = device.CreateGeometry(geometry);
    }
    // The returned handle is this cached target: the next Apply draws over it, and one with
    // another size destroys it, so the caller has to use it before then.
    if (!target_ || width_ != width || height_ != height) {
        if (target_) device.DestroyRenderTarget(target_);
        RenderTargetDesc desc;
        desc.width = width, desc.height = height, desc.depth = false;
        target_ = device.CreateRenderTarget(desc);
        width_ = width, height_ = height;
    }
    const MaterialLook look = materials.Resolve(&material);
    const Color tint = look.magenta ? Color(1, 0, 1, 1) : material.color;
    const Color emission = look.magenta ? Color::black() : material.emission;
    UniformList uniforms;
    uniforms.Sampler("uFrame", 0)
        .Sampler("uTexture", 1)
        .Vec4("uColor", tint.r, tint.g, tint.b, tint.a)
        .Vec3("uEmission", emission.r, emission.g, emission.b)
        .Vec2("uTiling", look.tiling[0], look.tiling[1]);
    PassDesc pass;
    pass.target = target_;
    pass.viewport[2] = width, pass.viewport[3] = height;
    device.BeginPass(pass);
    DrawCall draw;
    draw.shader = shader_;
    draw.geometry = quad_;
    draw.count = 6;
    draw.textures[0] = device.ColorTexture(source);
    // White leaves the product in the shader unchanged, so a material without a texture still
    // tints and adds emission.
    draw.textures[1] = look.texture ? look.texture : materials.white();
    draw.uniforms = &uniforms;
    draw.cull = CullMode::None;
    draw.depth = DepthMode::Off;
    device.Draw(draw);
    return target_;
}

// The geometry goes before the vertex buffer it was made from. Forget then empties the handles, so
// a second Release destroys nothing.
void GifFramePass::Release(RenderDevice& device) {
    if (target_) device.DestroyRenderTarget(target_);
    if (quad_) device.DestroyGeometry(quad_);
    if (vertices_) device.DestroyBuffer(vertices_);
    if (shader_) device.DestroyShader(shader_);
    Forget();
}

// Clearing failed_ lets the shader be tried again, for instance on a new device.
void GifFramePass::Forget() {
    failed_ = false;
    shader_ = {};
    vertices_ = {};
    quad_ = {};
    target_ = {};
    width_ = height_ = 0;
}

}  // namespace engine
