/*
 * Expands the frame's lines into coloured vertex pairs in one dynamic buffer and draws them as a
 * single line list. Upload fills the buffer and sets the vertex count, which every later Draw
 * reuses for its own view until the next Upload.
 */
#include "engine/render/DebugLinePass.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

DebugLinePass::DebugLinePass(RenderDevice& device) : device_(device) {
    shader_ = device_.CreateShader(Shaders::DebugLine());
    BufferDesc b;
    b.dynamic = true;
    // Starting room for 64 lines of two vertices each.
    b.sizeBytes = sizeof(LineVertex) * 2 * 64;
    vertices_ = device_.CreateBuffer(b);
    GeometryDesc g;
    g.layout = VertexLayout::Line;
    g.vertices = vertices_;
    geometry_ = device_.CreateGeometry(g);
}

DebugLinePass::~DebugLinePass() {
    // The geometry refers to the vertex buffer, so it goes first.
    device_.DestroyGeometry(geometry_);
    device_.DestroyBuffer(vertices_);
    device_.DestroyShader(shader_);
}

void DebugLinePass::Upload(const std::vector<DebugLine>& lines) {
    staging_.clear();
    staging_.reserve(lines.size() * 2);
    for (const DebugLine& l : lines) {
        const uint8_t c[4] = {Byte(l.color.r), Byte(l.color.g), Byte(l.color.b), Byte(l.color.a)};
        for (const Vector3& p : {l.from, l.to}) staging_.push_back({{p.x, p.y, p.z}, {c[0], c[1], c[2], c[3]}});
    }
    // Set for an empty list too, so that Draw skips instead of repeating the previous frame's
    // lines.
    count_ = static_cast<int>(staging_.size());
    if (count_ > 0) device_.UpdateBuffer(vertices_, staging_.data(), staging_.size() * sizeof(LineVertex));
}

int DebugLinePass::Draw(const SceneFrame::View& view) {
    if (count_ == 0) return 0;
    UniformList u;
    u.Mat4("uViewProj", view.viewProjection.m.data());
    // The lines are alpha blended, not additive, so they take the grade with its offset.
    view.grade.AddUniform(u, false);
    DrawCall d;
    d.shader = shader_;
    d.geometry = geometry_;
    d.count = count_;
    d.uniforms = &u;
    d.primitive = Primitive::Lines;
    d.blend = BlendMode::Alpha;
    d.cull = CullMode::None;
    d.depth = DepthMode::Off;
    device_.Draw(d);
    return 1;
}

}  // namespace engine
