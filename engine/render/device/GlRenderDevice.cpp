/*
 * Implements the RenderDevice interface over desktop GL or GLES. Handles given to callers are keys
 * into per-kind tables of GL objects, and an unknown handle is mostly a quiet no-op. BeginPass
 * binds a target's framebuffer; Draw then sets its own pipeline state and textures, so draws
 * depend on the pass but not on one another. Multisampled targets draw into a second framebuffer
 * that is resolved lazily, when the target is read, copied or presented. Those operations can
 * leave framebuffer 0 bound, so a pass has to be begun again before further draws.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/device/GlDrawState.h"
#include "engine/render/device/GlPrograms.h"
#include "engine/render/device/GlTextures.h"

namespace engine {

namespace {

// `capacity` is the size of the GL storage, which UpdateBuffer may grow past what the buffer was
// created with; `dynamic` selects orphaning on updates that fit.
struct GlBuffer {
    GLuint id = 0;
    GLenum target = GL_ARRAY_BUFFER;
    size_t capacity = 0;
    bool dynamic = false;
};

struct GlTexture {
    GLuint id = 0;
    TextureDesc desc;
};

// `locations` remembers each uniform name asked for so far, with -1 for names the program does not
// have.
struct GlShader {
    GLuint program = 0;
    std::string name;
    std::unordered_map<std::string, GLint> locations;
};

struct GlGeometry {
    GLuint vao = 0;
    GeometryDesc desc;
};

// `fbo` holds the readable result. `msFbo` is 0 for a target without multisampling, and then
// everything draws into `fbo`. `color` and `depth` are entries of the texture table, so they are
// released through it and not as raw ids.
struct GlTarget {
    GLuint fbo = 0;
    GLuint depthRenderbuffer = 0;
    // multisampled targets draw here and resolve into fbo's colour before it is read
    GLuint msFbo = 0;
    GLuint msColor = 0;
    GLuint msDepth = 0;
    // Set by BeginPass when it binds msFbo and cleared by Resolve, so several reads after one pass
    // copy only once.
    bool unresolved = false;
    TextureHandle color;
    TextureHandle depth;
    int width = 0;
    int height = 0;
};

class GlRenderDevice final : public RenderDevice {
public:
    GlRenderDevice(bool es, const std::filesystem::path& programCache) : es_(es), programs_(es, programCache) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const int v = epoxy_gl_version();
        description_ = std::string(es ? "GLES " : "GL ") + std::to_string(v / 10) + "." +
                       std::to_string(v % 10) + " (" + (renderer ? renderer : "?") + ")";
        // Rows are tightly packed on both sides: under GL's default of 4, a row of 5 one-byte
        // texels would be read as 8 bytes and skew the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // view space mirrors the world's z, so outward faces wound counter-clockwise in the
        // world reach the screen clockwise
        glFrontFace(GL_CW);
    }

    ~GlRenderDevice() override {
        for (auto& [id, g] : geometries_) glDeleteVertexArrays(1, &g.vao);
        for (auto& [id, b] : buffers_) glDeleteBuffers(1, &b.id);
        for (auto& [id, t] : targets_) {
            glDeleteFramebuffers(1, &t.fbo);
            if (t.depthRenderbuffer) glDeleteRenderbuffers(1, &t.depthRenderbuffer);
        }
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
        for (auto& [id, s] : shaders_) glDeleteProgram(s.program);
        for (auto& [id, r] : reads_) glDeleteSync(r.fence);
    }

    bool isNull() const override { return false; }
    std::string description() const override { return description_; }

    BufferHandle CreateBuffer(const BufferDesc& desc) override {
        GlBuffer b;
        b.target = desc.kind == BufferKind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
        b.dynamic = desc.dynamic;
        glGenBuffers(1, &b.id);
        // index buffers bind through a VAO, so uploads go through the array target
        glBindVertexArray(0);
        glBindBuffer(b.target, b.id);
        glBufferData(b.target, static_cast<GLsizeiptr>(desc.sizeBytes), desc.data,
                     desc.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        b.capacity = desc.sizeBytes;
        BufferHandle h{NextId(0)};
        buffers_[h.id] = b;
        return h;
    }

    // Replaces the content from the start of the buffer. When the buffer is dynamic or has to
    // grow, the old storage is dropped, so bytes past `sizeBytes` become undefined and callers
    // must send everything a draw will read.
    void UpdateBuffer(BufferHandle buffer, const void* data, size_t sizeBytes) override {
        auto it = buffers_.find(buffer.id);
        if (it == buffers_.end() || sizeBytes == 0) return;
        GlBuffer& b = it->second;
        // An index buffer's binding is stored in the bound VAO; unbinding that first keeps this
        // upload from replacing some geometry's index buffer.
        glBindVertexArray(0);
        glBindBuffer(b.target, b.id);
        if (sizeBytes > b.capacity) {
            // At least doubling keeps repeated growth rare: capacity 1000 asked for 1200 becomes
            // 2000, asked for 5000 becomes 5000. The GL id stays the same, so VAOs that refer to
            // the buffer remain valid.
            b.capacity = std::max(sizeBytes, b.capacity * 2);
            glBufferData(b.target, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
        } else if (b.dynamic) {
            // orphan the old storage so the driver need not wait for draws still reading it
            glBufferData(b.target, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(b.target, 0, static_cast<GLsizeiptr>(sizeBytes), data);
    }

    void DestroyBuffer(BufferHandle buffer) override {
        Forget(buffers_, buffer.id, [](GlBuffer& b) { glDeleteBuffers(1, &b.id); });
    }

    TextureHandle CreateTexture(const TextureDesc& desc) override {
        TextureHandle h{NextId(1)};
        textures_[h.id] = GlTexture{GlCreateTexture(desc), desc};
        return h;
    }

    void UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const void* pixels) override {
        auto it = textures_.find(texture.id);
        if (it == textures_.end()) return;
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        auto [internal, format, type] = GlTextureFormats(it->second.desc.format);
        (void)internal;
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, type, pixels);
        // Only level 0 was written, so the smaller levels are rebuilt from it, the whole chain
        // however small the region.
        if (it->second.desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }

    void DestroyTexture(TextureHandle texture) override {
        Forget(textures_, texture.id, [](GlTexture& t) { glDeleteTextures(1, &t.id); });
    }

    ShaderHandle CreateShader(const ShaderDesc& desc) override {
        const GLuint program = programs_.Build(desc);
        if (!program) return {};
        ShaderHandle h{NextId(2)};
        shaders_[h.id] = GlShader{program, desc.name, {}};
        return h;
    }

    bool cachesPrograms() const override { return programs_.caches(); }
    int programsLoadedFromCache() const override { return programs_.loadedFromCache(); }

    void DestroyShader(ShaderHandle shader) override {
        Forget(shaders_, shader.id, [](GlShader& s) { glDeleteProgram(s.program); });
    }

    // Records a geometry's vertex, instance and index bindings in one VAO, so Draw only has to
    // bind that. The buffers must exist already, since an unknown vertex or index handle is
    // skipped here and not looked up later.
    GeometryHandle CreateGeometry(const GeometryDesc& desc) override {
        GlGeometry g;
        g.desc = desc;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        if (auto v = buffers_.find(desc.vertices.id); v != buffers_.end()) {
            glBindBuffer(GL_ARRAY_BUFFER, v->second.id);
            if (desc.layout == VertexLayout::Mesh) {
                // Position and normal take three floats each, so the uv starts at byte 24; the
                // offsets here must follow the struct's field order.
                const GLsizei stride = sizeof(MeshVertex);
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
            } else if (desc.layout == VertexLayout::Line) {
                // Colour goes to location 2, the same as in the interface layout, as four bytes
                // scaled to 0..1; location 1 stays disabled.
                const GLsizei stride = sizeof(LineVertex);
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
            } else {
                const GLsizei stride = sizeof(UiVertex);
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
            }
        }
        if (desc.instances) {
            // A divisor of 1 advances attributes 3 to 8 once per instance rather than per vertex.
            // It is VAO state, so the re-pointing in Draw need not repeat it.
            BindInstances(desc.instances, 0);
            for (GLuint i = 3; i <= 8; ++i) glVertexAttribDivisor(i, 1);
        } else {
            // without instance data every draw sees an identity model and white colour
            glVertexAttrib4f(3, 1, 0, 0, 0);
            glVertexAttrib4f(4, 0, 1, 0, 0);
            glVertexAttrib4f(5, 0, 0, 1, 0);
            glVertexAttrib4f(6, 0, 0, 0, 1);
            glVertexAttrib4f(7, 1, 1, 1, 1);
            glVertexAttrib4f(8, 0, 0, 0, 0);
        }
        // The VAO records this binding, so it must happen before the VAO is unbound.
        if (auto i = buffers_.find(desc.indices.id); i != buffers_.end())
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, i->second.id);
        glBindVertexArray(0);
        GeometryHandle h{NextId(3)};
        geometries_[h.id] = g;
        return h;
    }

    void DestroyGeometry(GeometryHandle geometry) override {
        Forget(geometries_, geometry.id, [](GlGeometry& g) { glDeleteVertexArrays(1, &g.vao); });
    }

    // Builds the plain framebuffer that holds the readable result, then, when asked for, a
    // multisampled one beside it. An incomplete plain framebuffer is logged, yet the handle is
    // still returned.
    RenderTargetHandle CreateRenderTarget(const RenderTargetDesc& desc) override {
        RenderTargetHandle h{NextId(4)};
        GlTarget t;
        t.width = desc.width;
        t.height = desc.height;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (desc.color) {
            TextureDesc c;
            c.width = desc.width;
            c.height = desc.height;
            c.format = TextureFormat::RGBA8;
            t.color = CreateTexture(c);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   textures_[t.color.id].id, 0);
        } else {
            // With no colour attachment the draw and read buffers must be set to none, or desktop
            // GL can count the framebuffer as incomplete.
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        if (desc.depth && (desc.depthTexture || desc.sampledDepth)) {
            // `depthTexture` makes a 16-bit map with compare and linear filter, as shadow lookups
            // use; `sampledDepth` alone makes a plain 24-bit one. With both set, the first wins.
            TextureDesc d;
            d.width = desc.width;
            d.height = desc.height;
            d.format = desc.depthTexture ? TextureFormat::Depth16 : TextureFormat::Depth24;
            d.depthCompare = desc.depthTexture;
            d.linearFilter = desc.depthTexture;
            t.depth = CreateTexture(d);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                   textures_[t.depth.id].id, 0);
        } else if (desc.depth) {
            glGenRenderbuffers(1, &t.depthRenderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depthRenderbuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      t.depthRenderbuffer);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("render target " + std::to_string(desc.width) + "x" +
                       std::to_string(desc.height) + " is incomplete");
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Clamped to the driver's limit: 8 asked on a limit of 4 gives 4; 0 or 1 leaves the target
        // single-sampled.
        const int samples = std::min(desc.samples, static_cast<int>(maxSamples));
        // Resolve copies colour only, so a target whose depth is sampled stays single-sampled; its
        // depth texture would otherwise not be filled.
        if (samples > 1 && desc.color && !desc.depthTexture && !desc.sampledDepth) {
            glGenFramebuffers(1, &t.msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
            glGenRenderbuffers(1, &t.msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, desc.width, desc.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
            // All attachments of a framebuffer need the same sample count, so the plain depth
            // buffer cannot be shared.
            if (desc.depth) {
                glGenRenderbuffers(1, &t.msDepth);
                glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, desc.width,
                                                 desc.height);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // drawn without multisampling then, into the plain target
                Log::Warning("multisampled render target " + std::to_string(desc.width) + "x" +
                             std::to_string(desc.height) + " x" + std::to_string(samples) +
                             " is incomplete; drawing it single-sampled");
                DeleteMultisampled(t);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        targets_[h.id] = t;
        return h;
    }

    // The attached textures go through DestroyTexture so that their table entries vanish too;
    // handles got from ColorTexture or DepthTexture are dead afterwards.
    void DestroyRenderTarget(RenderTargetHandle target) override {
        Forget(targets_, target.id, [this](GlTarget& t) {
            DeleteMultisampled(t);
            glDeleteFramebuffers(1, &t.fbo);
            if (t.depthRenderbuffer) glDeleteRenderbuffers(1, &t.depthRenderbuffer);
            DestroyTexture(t.color);
            DestroyTexture(t.depth);
        });
    }

    TextureHandle ColorTexture(RenderTargetHandle target) const override {
        auto it = targets_.find(target.id);
        return it == targets_.end() ? TextureHandle{} : it->second.color;
    }
    TextureHandle DepthTexture(RenderTargetHandle target) const override {
        auto it = targets_.find(target.id);
        return it == targets_.end() ? TextureHandle{} : it->second.depth;
    }

    void BeginPass(const PassDesc& pass) override {
        auto it = targets_.find(pass.target.id);
        // An unknown target leaves this at 0, the default framebuffer, so such a pass draws there.
        GLuint fbo = 0;
        if (it != targets_.end()) {
            fbo = it->second.msFbo ? it->second.msFbo : it->second.fbo;
            it->second.unresolved = it->second.msFbo != 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
        // glClear obeys the scissor test and the write masks left by the last draw, so the scissor
        // goes off and the masks are opened first; otherwise a clear could be partial or do
        // nothing.
        glDisable(GL_SCISSOR_TEST);
        GLbitfield mask = 0;
        if (pass.clearColor) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(pass.color[0], pass.color[1], pass.color[2], pass.color[3]);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            glDepthMask(GL_TRUE);
            // GLES has only the float form; desktop 3.3 core only the double one
            if (es_)
                glClearDepthf(1.0f);
            else
                glClearDepth(1.0);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask) glClear(mask);
    }

    // Looks up the program and geometry, sets state, textures and uniforms, then picks the GL call
    // from three questions: lines or triangles, instanced or single, indexed or not. A missing
    // shader or geometry, or a count of zero or less, drops the draw without counting it.
    void Draw(const DrawCall& draw) override {
        auto s = shaders_.find(draw.shader.id);
        auto g = geometries_.find(draw.geometry.id);
        if (s == shaders_.end() || g == geometries_.end() || draw.count <= 0) return;
        glUseProgram(s->second.program);
        glBindVertexArray(g->second.vao);
        GlApplyDrawState(draw);
        // All four units are bound every time, unknown handles as texture 0, so no draw samples a
        // texture left by the one before.
        for (int i = 0; i < 4; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            auto t = textures_.find(draw.textures[i].id);
            glBindTexture(GL_TEXTURE_2D, t == textures_.end() ? 0 : t->second.id);
        }
        glActiveTexture(GL_TEXTURE0);
        if (draw.uniforms)
            for (const Uniform& u : draw.uniforms->items()) SetUniform(s->second, u);

        const GeometryDesc& gd = g->second.desc;
        const bool indexed = static_cast<bool>(gd.indices);
        // Indices are four bytes each, so a `first` of 6 means byte 24; the non-indexed calls take
        // `first` as a vertex number.
        const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.first) * 4);
        if (draw.primitive == Primitive::Lines) {
            if (indexed)
                glDrawElements(GL_LINES, draw.count, GL_UNSIGNED_INT, offset);
            else
                glDrawArrays(GL_LINES, draw.first, draw.count);
            stats_.instances += 1;
            ++stats_.drawCalls;
            glBindVertexArray(0);
            return;
        }
        // Without instance data `instanceCount` is ignored and the geometry is drawn once.
        if (draw.instanceCount > 0 && gd.instances) {
            // GL 3.3 has no base instance: point the instance attributes at the first one
            if (draw.firstInstance != 0) BindInstances(gd.instances, draw.firstInstance);
            if (indexed)
                glDrawElementsInstanced(GL_TRIANGLES, draw.count, GL_UNSIGNED_INT, offset, draw.instanceCount);
            else
                glDrawArraysInstanced(GL_TRIANGLES, draw.first, draw.count, draw.instanceCount);
            // The VAO keeps whatever was set last, and draws with firstInstance 0 do not touch it,
            // so the pointers go back to the start.
            if (draw.firstInstance != 0) BindInstances(gd.instances, 0);
            stats_.instances += draw.instanceCount;
            stats_.triangles += draw.count / 3 * draw.instanceCount;
        } else {
            if (indexed)
                glDrawElements(GL_TRIANGLES, draw.count, GL_UNSIGNED_INT, offset);
            else
                glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
            stats_.instances += 1;
            stats_.triangles += draw.count / 3;
        }
        ++stats_.drawCalls;
        glBindVertexArray(0);
    }

    // Blocks until the drawing is finished. Returns width * height * 4 bytes, bottom row first as
    // GL reads them; an unknown target reads the default framebuffer.
    std::vector<uint8_t> ReadPixels(RenderTargetHandle target, int x, int y, int width,
                                    int height) override {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
        auto it = targets_.find(target.id);
        if (it != targets_.end()) Resolve(it->second);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it == targets_.end() ? 0 : it->second.fbo);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return pixels;
    }

    void CopyTarget(RenderTargetHandle source, int sourceWidth, int sourceHeight, RenderTargetHandle dest,
                    int destWidth, int destHeight) override {
        auto from = targets_.find(source.id), to = targets_.find(dest.id);
        if (from == targets_.end() || to == targets_.end()) return;
        // a multisampled drawing is resolved first: a blit may not scale a multisampled source
        Resolve(from->second);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from->second.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->second.fbo);
        glDisable(GL_SCISSOR_TEST);
        // Only colour is copied. Equal sizes go over texel for texel; linear filtering is used
        // just when the sizes differ.
        glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, destWidth, destHeight, GL_COLOR_BUFFER_BIT,
                          sourceWidth == destWidth && sourceHeight == destHeight ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Resolves now and sets a fence behind it, so that FinishRead can ask later whether the
    // drawing is done. The target has to keep its pixels until then, because they are copied in
    // FinishRead and not here.
    ReadbackHandle StartRead(RenderTargetHandle target, int width, int height) override {
        auto it = targets_.find(target.id);
        if (it == targets_.end() || width <= 0 || height <= 0) return {};
        Resolve(it->second);
        GlRead read;
        read.bytes = static_cast<size_t>(width) * height * 4;
        read.fbo = it->second.fbo;
        read.width = width, read.height = height;
        // the pixels are copied once the fence says the drawing is done: a software driver
        // copies at the read call itself, waiting for everything before it
        read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();  // so the fence can signal without a later call flushing it
        ReadbackHandle h{++nextRead_};
        reads_[h.id] = read;
        return h;
    }

    // Without `wait` it polls: false while the fence is unsignalled, with the read kept for
    // another try. With `wait` it gives the fence up to 5 seconds (5 * 1000000000 ns) and then
    // reads in any case, since glReadPixels itself waits for earlier drawing. True means the read
    // is used up and its handle gone.
    bool FinishRead(ReadbackHandle handle, std::vector<uint8_t>& pixels, bool wait) override {
        auto it = reads_.find(handle.id);
        if (it == reads_.end()) return false;
        GlRead& read = it->second;
        const GLenum state = glClientWaitSync(read.fence, 0, wait ? GLuint64(1000000000) * 5 : 0);
        if (state == GL_TIMEOUT_EXPIRED && !wait) return false;
        pixels.resize(read.bytes);  // every byte is written below
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, read.width, read.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Erases the entry that `read` refers to, so nothing may use `read` after this.
        CancelRead(handle);
        return true;
    }

    void CancelRead(ReadbackHandle handle) override {
        auto it = reads_.find(handle.id);
        if (it == reads_.end()) return;
        glDeleteSync(it->second.fence);
        reads_.erase(it);
    }

    void PresentToWindow(RenderTargetHandle target, int sourceWidth, int sourceHeight,
                         int windowWidth, int windowHeight) override {
        auto it = targets_.find(target.id);
        if (it == targets_.end()) return;
        Resolve(it->second);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, windowWidth, windowHeight,
                          GL_COLOR_BUFFER_BIT,
                          sourceWidth == windowWidth && sourceHeight == windowHeight ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void Flush() override { glFlush(); }

    // For callers about to sample the target's colour texture: ColorTexture hands out the handle
    // without resolving.
    void ResolveTarget(RenderTargetHandle target) override {
        auto it = targets_.find(target.id);
        if (it != targets_.end()) Resolve(it->second);
    }

    /// Copies what was drawn multisampled into the target's colour, once per drawing.
    static void Resolve(GlTarget& t) {
        if (!t.msFbo || !t.unresolved) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
        glDisable(GL_SCISSOR_TEST);
        // A blit from a multisampled source must keep its size, hence the same rectangle on both
        // sides; the scissor is off because it would clip the copy.
        glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        t.unresolved = false;
    }
    static void DeleteMultisampled(GlTarget& t) {
        if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
        if (t.msColor) glDeleteRenderbuffers(1, &t.msColor);
        if (t.msDepth) glDeleteRenderbuffers(1, &t.msDepth);
        // Zeroed ids make a second call harmless and turn the target into a single-sampled one for
        // BeginPass and Resolve.
        t.msFbo = t.msColor = t.msDepth = 0;
    }

    void ResetState() override {
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    // drops one entry of a table after releasing its GL objects; unknown handles are ignored
    template <class Table, class Release>
    static void Forget(Table& table, uint32_t id, Release release) {
        auto it = table.find(id);
        if (it == table.end()) return;
        release(it->second);
        table.erase(it);
    }

    // Points attributes 3 to 8 at six consecutive four-float blocks, 16 bytes apart, starting at
    // `firstInstance`: for instance 10, iColor (i = 4) starts at 10 * stride + 64. It changes
    // whichever VAO is bound, so the caller binds the geometry's first.
    void BindInstances(BufferHandle instances, int firstInstance) {
        auto b = buffers_.find(instances.id);
        if (b == buffers_.end()) return;
        glBindBuffer(GL_ARRAY_BUFFER, b->second.id);
        const GLsizei stride = sizeof(InstanceData);
        const uintptr_t base = static_cast<uintptr_t>(firstInstance) * stride;
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + i * 16));
        }
    }

    // Writes to the program in use, so Draw must have called glUseProgram for this shader.
    void SetUniform(GlShader& s, const Uniform& u) {
        // A result of -1 is remembered as well, so a name the shader lacks costs one driver query
        // and is skipped from then on.
        auto it = s.locations.find(u.name);
        if (it == s.locations.end())
            it = s.locations.emplace(u.name, glGetUniformLocation(s.program, u.name.c_str())).first;
        const GLint loc = it->second;
        if (loc < 0) return;
        // Samplers have to be set through glUniform1i; GL rejects the float calls for them.
        if (u.integer) {
            glUniform1i(loc, static_cast<GLint>(u.values[0]));
            return;
        }
        switch (u.count) {
            case 1: glUniform1fv(loc, 1, u.values); break;
            case 2: glUniform2fv(loc, 1, u.values); break;
            case 3: glUniform3fv(loc, 1, u.values); break;
            case 4: glUniform4fv(loc, 1, u.values); break;
            // Not transposed, so the sixteen floats must be stored column by column.
            case 16: glUniformMatrix4fv(loc, 1, GL_FALSE, u.values); break;
            default: break;
        }
    }

    bool es_ = false;
    GlPrograms programs_;
    std::string description_;
    std::unordered_map<uint32_t, GlBuffer> buffers_;
    std::unordered_map<uint32_t, GlTexture> textures_;
    std::unordered_map<uint32_t, GlShader> shaders_;
    std::unordered_map<uint32_t, GlGeometry> geometries_;
    std::unordered_map<uint32_t, GlTarget> targets_;
    struct GlRead {
        GLuint fbo = 0;  // the target's; a read of a target destroyed meanwhile answers zeros
        int width = 0, height = 0;
        GLsync fence = nullptr;
        size_t bytes = 0;
    };
    std::unordered_map<uint32_t, GlRead> reads_;
    uint32_t nextRead_ = 0;
};

}  // namespace

// Checks the current context before building a device and returns null, with the reason in `error`
// if one was given, when it will not do. The version is ten times major plus minor, so 33 means
// 3.3 and 30 means 3.0.
std::unique_ptr<RenderDevice> RenderDevice::CreateGl(std::string* error,
                                                     const std::filesystem::path& programCache) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<RenderDevice> {
        if (error) *error = why;
        return nullptr;
    };
    if (!glGetString(GL_VERSION)) return fail("no GL context is current");
    const bool es = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if ((!es && version < 33) || (es && version < 30))
        return fail(std::string("the GL context is ") + (es ? "GLES " : "GL ") + std::to_string(version / 10) +
                    "." + std::to_string(version % 10) + ", below the 3.3 core (or GLES 3.0) the renderer needs");
    return std::make_unique<GlRenderDevice>(es, programCache);
}

}  // namespace engine
