/*
 * Turns a collected scene frame into draw calls, one function per pass: shadow map, opaque
 * batches, sky, transparent items, bands, particles and labels. Instanced draws name a range of
 * the frame's shared instance data by first index and count. The lit passes sample the depth that
 * ShadowPass wrote, and the sky and the blended passes test against the depth of the opaque one,
 * which fixes their order. Labels take another route: they become screen-space quads that UiQuads
 * draws.
 */
#include "engine/render/WorldPasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/LabelSpread.h"
#include "engine/render/PassResources.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextSystem.h"
#include "engine/render/UiQuads.h"

namespace engine {

namespace {

// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. The clamp comes
// first because converting a float outside the byte's range is undefined.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// the uniforms the lit and unlit world shaders share (all but the tiling, and the grade when
// `grade` is false: a pass whose draws differ in blending sets its own)
UniformList WorldUniforms(const SceneFrame& frame, const SceneFrame::View& view, bool grade = true) {
    const float ambient = frame.ambient;
    const float* zenith = frame.zenith;
    const float* horizon = frame.horizon;
    UniformList u;
    // The sky light is the mean of zenith and horizon, dimmed: 0.2 and 0.6 with ambient 1 give 0.4
    // * 0.55 = 0.22. A frame without shadows passes strength 0, because its passes bind no shadow
    // map. A shadow distance of 50 makes the fade range 40 to 50.
    u.Mat4("uViewProj", view.viewProjection.m.data())
        .Mat4("uLightViewProj", frame.lightViewProj.m.data())
        .Vec3("uSunDirection", frame.sunDirection.x, frame.sunDirection.y, frame.sunDirection.z)
        .Vec3("uSunColor", frame.sunColor[0], frame.sunColor[1], frame.sunColor[2])
        .Vec3("uSkyColor", (zenith[0] * 0.5f + horizon[0] * 0.5f) * 0.55f * ambient,
              (zenith[1] * 0.5f + horizon[1] * 0.5f) * 0.55f * ambient,
              (zenith[2] * 0.5f + horizon[2] * 0.5f) * 0.55f * ambient)
        .Vec3("uGroundColor", 0.22f * ambient, 0.2f * ambient, 0.19f * ambient)
        .Vec3("uCameraPosition", view.position.x, view.position.y, view.position.z)
        .Vec3("uFogColor", horizon[0], horizon[1], horizon[2])
        .Vec2("uFogRange", 45.0f, 140.0f)
        .Float("uShadowStrength", frame.shadows ? frame.shadowStrength : 0.0f)
        .Float("uShadowSoftTexel", frame.shadowSoftTexel)
        .Vec2("uShadowFade", frame.shadowDistance * 0.8f, frame.shadowDistance)
        .Float("uShadowBias", frame.shadowBias)
        .Sampler("uAlbedo", 0)
        .Sampler("uShadowMap", 1);
    if (grade) view.grade.AddUniform(u, false);
    return u;
}

}  // namespace

// Relies on each batch keeping its casting instances at the front of its range: with `first` 20
// and 3 casters of 8, instances 20, 21 and 22 are drawn and the rest left out. With shadows off,
// no device pass is begun.
bool ShadowPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, int viewportSize, bool clear) {
    if (!frame.shadows) return false;
    PassDesc pass;
    pass.target = gpu.shadow;
    pass.viewport[2] = pass.viewport[3] = viewportSize;
    pass.clearDepth = clear;
    device.BeginPass(pass);
    UniformList u;
    u.Mat4("uLightViewProj", frame.lightViewProj.m.data());
    for (const SceneFrame::Batch& b : frame.batches) {
        if (b.casters == 0) continue;
        // round bodies cast with their coarse meshes: a texel of the map is wider than what
        // the finer ones add to a silhouette, and the map is drawn again every frame
        int geometry = b.geometry;
        // The index picks both the mesh and its index count below, so it must be swapped before
        // either is read.
        if (geometry == static_cast<int>(PrimitiveType::Capsule)) geometry = SceneFrame::kLowCapsule;
        if (geometry == static_cast<int>(PrimitiveType::Sphere)) geometry = SceneFrame::kLowSphere;
        DrawCall d;
        d.shader = gpu.depth;
        d.geometry = gpu.meshes[geometry];
        d.count = gpu.indexCount[geometry];
        d.instanceCount = b.casters;
        d.firstInstance = b.first;
        d.uniforms = &u;
        // back faces only: a surface never shadows itself (no acne), and a floor plane, having
        // no back, casts nothing
        d.cull = CullMode::Front;
        d.colorWrite = false;
        device.Draw(d);
    }
    return true;
}

int OpaquePass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view) {
    const UniformList u = WorldUniforms(frame, view);
    const TextureHandle shadowTexture = frame.shadows ? device.DepthTexture(gpu.shadow) : TextureHandle{};
    std::vector<UniformList> tilings;
    // The draws take pointers into this vector; room for every batch up front keeps push_back from
    // moving the elements.
    tilings.reserve(frame.batches.size());
    int draws = 0;
    for (const SceneFrame::Batch& b : frame.batches) {
        // Such a batch shows only through ShadowPass, which does not look at the shader.
        if (b.shader == MaterialLook::ShadowOnly) continue;
        tilings.push_back(u);
        tilings.back().Vec2("uTiling", b.tiling[0], b.tiling[1]).Vec2("uOffset", b.offset[0], b.offset[1]);
        DrawCall d;
        d.shader = b.shader == MaterialLook::Lit ? gpu.lit : gpu.unlit;
        d.geometry = gpu.meshes[b.geometry];
        d.count = gpu.indexCount[b.geometry];
        d.instanceCount = b.count;
        d.firstInstance = b.first;
        d.textures[0] = b.texture;
        d.textures[1] = shadowTexture;
        d.uniforms = &tilings.back();
        device.Draw(d);
        ++draws;
    }
    return draws;
}

void SkyPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view) {
    UniformList u;
    const Matrix4x4 inverse = view.viewProjection.inverse();
    u.Mat4("uInverseViewProj", inverse.m.data())
        .Vec3("uZenith", frame.zenith[0], frame.zenith[1], frame.zenith[2])
        .Vec3("uHorizon", frame.horizon[0], frame.horizon[1], frame.horizon[2])
        .Vec3("uGround", frame.ground[0], frame.ground[1], frame.ground[2])
        .Vec3("uSunDirection", frame.sunDirection.x, frame.sunDirection.y, frame.sunDirection.z)
        .Vec3("uSunColor", frame.sunColor[0], frame.sunColor[1], frame.sunColor[2]);
    view.grade.AddUniform(u, false);
    DrawCall d;
    d.shader = gpu.sky;
    d.geometry = gpu.fullscreen;
    d.count = 3;
    d.uniforms = &u;
    d.cull = CullMode::None;
    // Passes clear depth to 1 and DepthMode::Test compares with less, so a sky drawn at depth 1
    // would fail it; less-or-equal passes there and still loses to anything nearer.
    d.depth = DepthMode::LessEqualTest;
    device.Draw(d);
}

// Draws in list order without sorting, so the frame must already hold the items farthest first.
void TransparentPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame,
                     const SceneFrame::View& view) {
    if (frame.transparent.empty()) return;
    const UniformList shared = WorldUniforms(frame, view, false);
    const TextureHandle shadowTexture = frame.shadows ? device.DepthTexture(gpu.shadow) : TextureHandle{};
    // each item's own tiling and offset, and its grade (an additive one's without the offset);
    // the list lives until the last draw is submitted
    std::vector<UniformList> uniforms(frame.transparent.size(), shared);
    for (size_t i = 0; i < frame.transparent.size(); ++i) {
        const SceneFrame::Item& item = frame.transparent[i];
        uniforms[i].Vec2("uTiling", item.look.tiling[0], item.look.tiling[1])
            .Vec2("uOffset", item.look.offset[0], item.look.offset[1]);
        view.grade.AddUniform(uniforms[i], item.look.additive);
        DrawCall d;
        d.shader = item.look.shader == MaterialLook::Unlit ? gpu.unlit : gpu.lit;
        d.geometry = gpu.meshes[item.geometry];
        d.count = gpu.indexCount[item.geometry];
        d.instanceCount = 1;
        // Item i's instance data sits i places after transparentFirst: with 120, item 3 reads
        // instance 123. Reordering the list alone would give items each other's transforms.
        d.firstInstance = frame.transparentFirst + static_cast<int>(i);
        d.textures[0] = item.look.texture;
        d.textures[1] = shadowTexture;
        d.uniforms = &uniforms[i];
        d.blend = item.look.additive ? BlendMode::Additive : BlendMode::Alpha;
        // Depth is tested but not written, so blended items hide behind opaque ones yet do not
        // block one another.
        d.depth = DepthMode::Test;
        device.Draw(d);
    }
}

// All bands go out in one draw, with the size of `ribbons` as its vertex count.
bool BandPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view) {
    if (frame.ribbons.empty() || !gpu.bandGeometry) return false;
    UniformList u;
    u.Mat4("uViewProj", view.viewProjection.m.data());
    view.grade.AddUniform(u, false);
    DrawCall d;
    d.shader = gpu.band;
    d.geometry = gpu.bandGeometry;
    d.count = static_cast<int>(frame.ribbons.size());
    d.uniforms = &u;
    d.blend = BlendMode::Alpha;
    d.cull = CullMode::None;
    d.depth = DepthMode::Test;
    device.Draw(d);
    return true;
}

int ParticlePass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view) {
    if (frame.particles.empty()) return 0;
    // The rotation part is orthonormal, so its transpose undoes it; that is why rows, not columns,
    // hold the camera's axes.
    const Matrix4x4& v = view.view;
    // rows of the view's rotation: the camera's right and up in the world
    const Vector3 right(v(0, 0), v(0, 1), v(0, 2));
    const Vector3 up(v(1, 0), v(1, 1), v(1, 2));
    // a soft spot or a texture, each blended or added
    UniformList lists[2][2];
    // Four lists built once serve every batch: a textured additive one takes lists[1][1], with
    // uSoftSpot 0 and the grade's additive form.
    for (int kind = 0; kind < 2; ++kind)
        for (int additive = 0; additive < 2; ++additive) {
            UniformList& u = lists[kind][additive];
            u.Mat4("uViewProj", view.viewProjection.m.data())
                .Vec3("uCameraRight", right.x, right.y, right.z)
                .Vec3("uCameraUp", up.x, up.y, up.z)
                .Sampler("uAlbedo", 0)
                .Float("uSoftSpot", kind == 0 ? 1.0f : 0.0f);
            view.grade.AddUniform(u, additive == 1);
        }
    const int quad = static_cast<int>(PrimitiveType::Quad);
    int draws = 0;
    for (const SceneFrame::ParticleBatch& b : frame.particles) {
        DrawCall d;
        d.shader = gpu.particle;
        d.geometry = gpu.meshes[quad];
        d.count = gpu.indexCount[quad];
        d.instanceCount = b.count;
        d.firstInstance = b.first;
        d.textures[0] = b.texture;
        d.uniforms = &lists[b.textured ? 1 : 0][b.additive ? 1 : 0];
        d.blend = b.additive ? BlendMode::Additive : BlendMode::Alpha;
        d.cull = CullMode::None;
        d.depth = DepthMode::Test;
        device.Draw(d);
        ++draws;
    }
    return draws;
}

// Works in two rounds: the first lays out every label and collects its box, the boxes are then
// moved apart together, and the second turns glyphs into quads at the final places. Quads already
// waiting in `quads` are flushed along with the labels.
int LabelPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, TextSystem& text,
              UiQuads& quads, int width, int height) {
    std::vector<TextLayoutResult> layouts;
    std::vector<LabelBox> boxes;
    layouts.reserve(frame.labels.size());
    boxes.reserve(frame.labels.size());
    for (const SceneFrame::Label& l : frame.labels) {
        // Anchors count three to a row: 7 gives 7 % 3 = 1, so ax 0.5, and 7 / 3 = 2, so ay 1. A
        // label 80 wide and 20 high at (100, 50) then has left 60 and top 70: centred, with its
        // lower edge on the point.
        const float ax = static_cast<float>(l.anchor % 3) * 0.5f;
        const float ay = static_cast<float>(l.anchor / 3) * 0.5f;  // 0 upper, 1 lower
        const TextLayoutResult& layout = layouts.emplace_back(text.Layout(l.text, l.pixels, ax, true));
        const float left = l.screen.x - layout.width * ax;
        const float top = l.screen.y + layout.height * ay;
        boxes.push_back({Rect(left, top - layout.height, layout.width, layout.height), l.screen.z});
    }
    // names of characters side by side would print over each other: the farther goes up
    SpreadLabels(boxes);
    // Labels, layouts and boxes are matched by index, so none may be reordered or dropped in
    // between.
    for (size_t i = 0; i < frame.labels.size(); ++i) {
        const SceneFrame::Label& l = frame.labels[i];
        const TextLayoutResult& layout = layouts[i];
        const float left = std::round(boxes[i].rect.x);
        const float top = std::round(boxes[i].rect.yMax());
        const float baseline = top - layout.ascent;
        const Color c = l.color;
        const uint8_t outline[4] = {20, 22, 34, Byte(0.85f * c.a)};
        const uint8_t fill[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        // One pixel of outline per 16 of text size, at least one: 32 gives 2, 12 gives 1.
        const float o = std::max(1.0f, l.pixels / 16.0f);
        // Eight shifted copies in the outline colour come first and the unshifted fill last, so
        // the fill lands on top. All of them use the atlas texture and can share one batch.
        const float offsets[9][2] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {-o, o}, {o, -o}, {0, 0}};
        for (int pass = 0; pass < 9; ++pass) {
            for (const GlyphQuad& q : layout.quads) {
                const float x0 = left + q.x0 + offsets[pass][0], x1 = left + q.x1 + offsets[pass][0];
                const float y0 = baseline + q.y0 + offsets[pass][1], y1 = baseline + q.y1 + offsets[pass][1];
                const Vector3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
                const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
                quads.Add(corners, uv, pass == 8 ? fill : outline, text.atlas());
            }
        }
    }
    quads.Flush(device, gpu, text, width, height);
    return static_cast<int>(frame.labels.size());
}

}  // namespace engine
