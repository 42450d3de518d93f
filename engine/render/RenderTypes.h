#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Handles of device objects: small numbers that stay valid until destroyed; 0 is none. The GL
/// and the null device hand out the same numbers for the same calls, so headless runs and
/// windowed runs walk the same path.
struct BufferHandle { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct TextureHandle { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct ShaderHandle { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct GeometryHandle { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct RenderTargetHandle { uint32_t id = 0; explicit operator bool() const { return id != 0; } };
struct ReadbackHandle { uint32_t id = 0; explicit operator bool() const { return id != 0; } };

enum class BufferKind { Vertex, Index, Instance };

struct BufferDesc {
    BufferKind kind = BufferKind::Vertex;
    const void* data = nullptr;
    size_t sizeBytes = 0;
    bool dynamic = false;  ///< rewritten every frame (batches, glyph quads)
};

/// Depth16 is the shadow map's: 16 bits resolve a few millimetres over a light's range, at half
/// the memory (and the clearing and drawing) of 24.
/// Depth24 is a camera's depth for full-screen effects to read (plain samples, no comparison).
enum class TextureFormat { RGBA8, R8, Depth16, Depth24 };

struct TextureDesc {
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::RGBA8;
    const void* pixels = nullptr;  ///< rows bottom-up, tightly packed; null leaves it undefined
    bool linearFilter = true;
    bool repeat = false;
    bool mipmaps = false;
    bool depthCompare = false;  ///< a shadow map sampled with a comparison
    /// An R8 texture that samples as white with its value as alpha (glyph coverage).
    bool coverage = false;
};

/// The vertex formats the engine draws with. Mesh: position 3, normal 3, uv 2 (loc 0-2).
/// Ui: position 2, uv 2, colour RGBA8 (loc 0-2). Instances add model matrix (loc 3-6), colour
/// (loc 7) and extra values (loc 8) per instance. Line: position 3, colour RGBA8 (loc 0 and 2).
enum class VertexLayout { Mesh, Ui, Line };

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct UiVertex {
    float position[2];
    float uv[2];
    uint8_t color[4];
};

struct LineVertex {
    float position[3];
    uint8_t color[4];
};

struct InstanceData {
    float model[16];
    float color[4];
    float extra[4];  ///< per-shader values (emission, receive shadows, ...)
};

struct GeometryDesc {
    VertexLayout layout = VertexLayout::Mesh;
    BufferHandle vertices;
    BufferHandle indices;     ///< 32-bit indices; none draws the vertices in order
    BufferHandle instances;   ///< optional per-instance InstanceData
};

struct ShaderDesc {
    std::string name;
    /// Sources without a #version line: the device prefixes the one its context speaks, so the
    /// same text serves GL 3.3 core and GLES 3.0.
    std::string vertexSource;
    std::string fragmentSource;
};

struct RenderTargetDesc {
    int width = 1;
    int height = 1;
    bool color = true;
    bool depth = true;
    bool depthTexture = false;  ///< depth as a sampled comparison texture (shadow maps)
    /// Depth as a plain 24-bit texture that reads the stored depth (0 near .. 1 far) in red,
    /// for a camera whose image effects ask for it; DepthTexture() answers it.
    bool sampledDepth = false;
    /// Above 1: drawn multisampled (colour and depth, as many samples as the driver allows up
    /// to this), resolved into the colour when the target is read back or presented.
    int samples = 1;
};

/// Additive adds the colour times its alpha to what is there (glows and sparks: no order needed).
enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };
enum class CullMode { None, Back, Front };
enum class DepthMode { Off, Test, TestWrite, LessEqualTest };
/// Triangles take three vertices (or indices) each, lines two.
enum class Primitive { Triangles, Lines };

/// One named uniform value of a draw; matrices are column-major.
struct Uniform {
    std::string name;
    int count = 1;  ///< floats: 1, 2, 3, 4 or 16; an int sampler slot uses `integer`
    float values[16] = {};
    bool integer = false;
};

class UniformList {
public:
    UniformList& Float(const std::string& name, float v);
    UniformList& Vec2(const std::string& name, float x, float y);
    UniformList& Vec3(const std::string& name, float x, float y, float z);
    UniformList& Vec4(const std::string& name, float x, float y, float z, float w);
    UniformList& Mat4(const std::string& name, const float* m);
    UniformList& Sampler(const std::string& name, int slot);
    const std::vector<Uniform>& items() const { return items_; }

private:
    std::vector<Uniform> items_;
};

struct DrawCall {
    ShaderHandle shader;
    GeometryHandle geometry;
    int first = 0;
    int count = 0;          ///< indices (or vertices without an index buffer)
    int instanceCount = 0;  ///< 0 draws once without instance data
    int firstInstance = 0;
    TextureHandle textures[4];
    const UniformList* uniforms = nullptr;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    DepthMode depth = DepthMode::TestWrite;
    bool colorWrite = true;
    Primitive primitive = Primitive::Triangles;
    /// Scissor rectangle in target pixels (x, y from bottom-left, w, h); w 0 for none.
    int scissor[4] = {0, 0, 0, 0};
};

struct PassDesc {
    RenderTargetHandle target;  ///< none: the window
    int viewport[4] = {0, 0, 0, 0};
    bool clearColor = false;
    float color[4] = {0, 0, 0, 1};
    bool clearDepth = false;
};

/// What the device did since the last ResetStats: draws and instances submitted.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

}  // namespace engine
