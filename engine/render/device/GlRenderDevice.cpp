#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/device/ProgramBinaryCache.h"

namespace engine {

namespace {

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

struct GlShader {
    GLuint program = 0;
    std::string name;
    std::unordered_map<std::string, GLint> locations;
};

struct GlGeometry {
    GLuint vao = 0;
    GeometryDesc desc;
};

struct GlTarget {
    GLuint fbo = 0;
    GLuint depthRenderbuffer = 0;
    TextureHandle color;
    TextureHandle depth;
    int width = 0;
    int height = 0;
};

// Every program binds the same attribute names; the UI layout reuses locations 1 and 2 for its
// uv and colour.
struct AttributeBinding {
    GLuint location;
    const char* name;
};
constexpr AttributeBinding kAttributes[] = {
    {0, "aPosition"}, {1, "aNormal"}, {2, "aUv"},    {3, "iModel0"}, {4, "iModel1"}, {5, "iModel2"},
    {6, "iModel3"},   {7, "iColor"},  {8, "iExtra"}, {1, "aUiUv"},   {2, "aUiColor"},
};

std::string GlString(GLenum name) {
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// GL 4.1, GL_ARB_get_program_binary or GLES 3.0, and a driver that offers at least one format
std::vector<GLint> ProgramBinaryFormats(bool es) {
    const bool api = es ? epoxy_gl_version() >= 30
                        : epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
    if (!api) return {};
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    if (count <= 0) return {};
    std::vector<GLint> formats(static_cast<size_t>(count));
    glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    return formats;
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
        log = name + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + buffer;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

class GlRenderDevice final : public RenderDevice {
public:
    GlRenderDevice(bool es, const std::filesystem::path& programCache) : es_(es) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const int v = epoxy_gl_version();
        description_ = std::string(es ? "GLES " : "GL ") + std::to_string(v / 10) + "." +
                       std::to_string(v % 10) + " (" + (renderer ? renderer : "?") + ")";
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // view space mirrors the world's z, so outward faces wound counter-clockwise in the
        // world reach the screen clockwise
        glFrontFace(GL_CW);
        if (!programCache.empty()) {
            binaryFormats_ = ProgramBinaryFormats(es);
            if (binaryFormats_.empty()) {
                Log::Info("shader cache " + programCache.string() +
                          " is not used: this GL context cannot save program binaries");
            } else {
                cache_.emplace(programCache);
                for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
                    driver_.push_back(GlString(name));
                for (const AttributeBinding& a : kAttributes)
                    bindings_ += std::to_string(a.location) + "=" + a.name + ";";
            }
        }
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

    void UpdateBuffer(BufferHandle buffer, const void* data, size_t sizeBytes) override {
        auto it = buffers_.find(buffer.id);
        if (it == buffers_.end() || sizeBytes == 0) return;
        GlBuffer& b = it->second;
        glBindVertexArray(0);
        glBindBuffer(b.target, b.id);
        if (sizeBytes > b.capacity) {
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
        textures_[h.id] = MakeTexture(desc);
        return h;
    }

    void UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const void* pixels) override {
        auto it = textures_.find(texture.id);
        if (it == textures_.end()) return;
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        auto [internal, format, type] = Formats(it->second.desc.format);
        (void)internal;
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, type, pixels);
        if (it->second.desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }

    void DestroyTexture(TextureHandle texture) override {
        Forget(textures_, texture.id, [](GlTexture& t) { glDeleteTextures(1, &t.id); });
    }

    ShaderHandle CreateShader(const ShaderDesc& desc) override {
        const std::string prefix = es_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                                       : "#version 330 core\n";
        const std::string vertex = prefix + desc.vertexSource;
        const std::string fragment = prefix + desc.fragmentSource;
        uint64_t key = 0;
        GLuint program = 0;
        if (cache_) {
            key = ProgramBinaryCache::Key(
                {driver_[0], driver_[1], driver_[2], driver_[3], vertex, fragment, bindings_});
            program = LoadProgram(desc.name, key);
        }
        if (program) {
            ++programsLoadedFromCache_;
        } else {
            program = CompileAndLink(desc.name, vertex, fragment);
            if (!program) return {};
            if (cache_) SaveProgram(desc.name, key, program);
        }
        ShaderHandle h{NextId(2)};
        shaders_[h.id] = GlShader{program, desc.name, {}};
        return h;
    }

    bool cachesPrograms() const override { return cache_.has_value(); }
    int programsLoadedFromCache() const override { return programsLoadedFromCache_; }

    void DestroyShader(ShaderHandle shader) override {
        Forget(shaders_, shader.id, [](GlShader& s) { glDeleteProgram(s.program); });
    }

    GeometryHandle CreateGeometry(const GeometryDesc& desc) override {
        GlGeometry g;
        g.desc = desc;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        if (auto v = buffers_.find(desc.vertices.id); v != buffers_.end()) {
            glBindBuffer(GL_ARRAY_BUFFER, v->second.id);
            if (desc.layout == VertexLayout::Mesh) {
                const GLsizei stride = sizeof(MeshVertex);
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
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
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        if (desc.depth && desc.depthTexture) {
            TextureDesc d;
            d.width = desc.width;
            d.height = desc.height;
            d.format = TextureFormat::Depth16;
            d.depthCompare = true;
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
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        targets_[h.id] = t;
        return h;
    }

    void DestroyRenderTarget(RenderTargetHandle target) override {
        Forget(targets_, target.id, [this](GlTarget& t) {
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
        glBindFramebuffer(GL_FRAMEBUFFER, it == targets_.end() ? 0 : it->second.fbo);
        glViewport(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
        glDisable(GL_SCISSOR_TEST);
        GLbitfield mask = 0;
        if (pass.clearColor) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(pass.color[0], pass.color[1], pass.color[2], pass.color[3]);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (mask) glClear(mask);
    }

    void Draw(const DrawCall& draw) override {
        auto s = shaders_.find(draw.shader.id);
        auto g = geometries_.find(draw.geometry.id);
        if (s == shaders_.end() || g == geometries_.end() || draw.count <= 0) return;
        glUseProgram(s->second.program);
        glBindVertexArray(g->second.vao);
        ApplyState(draw);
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
        const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.first) * 4);
        if (draw.instanceCount > 0 && gd.instances) {
            // GL 3.3 has no base instance: point the instance attributes at the first one
            if (draw.firstInstance != 0) BindInstances(gd.instances, draw.firstInstance);
            if (indexed)
                glDrawElementsInstanced(GL_TRIANGLES, draw.count, GL_UNSIGNED_INT, offset, draw.instanceCount);
            else
                glDrawArraysInstanced(GL_TRIANGLES, draw.first, draw.count, draw.instanceCount);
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

    std::vector<uint8_t> ReadPixels(RenderTargetHandle target, int x, int y, int width,
                                    int height) override {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
        auto it = targets_.find(target.id);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it == targets_.end() ? 0 : it->second.fbo);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return pixels;
    }

    void CopyTarget(RenderTargetHandle source, int sourceWidth, int sourceHeight, RenderTargetHandle dest,
                    int destWidth, int destHeight) override {
        auto from = targets_.find(source.id), to = targets_.find(dest.id);
        if (from == targets_.end() || to == targets_.end()) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from->second.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->second.fbo);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, destWidth, destHeight, GL_COLOR_BUFFER_BIT,
                          sourceWidth == destWidth && sourceHeight == destHeight ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ReadbackHandle StartRead(RenderTargetHandle target, int width, int height) override {
        auto it = targets_.find(target.id);
        if (it == targets_.end() || width <= 0 || height <= 0) return {};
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
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, windowWidth, windowHeight,
                          GL_COLOR_BUFFER_BIT,
                          sourceWidth == windowWidth && sourceHeight == windowHeight ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void Flush() override { glFlush(); }

    void ResetState() override {
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    GLuint CompileAndLink(const std::string& name, const std::string& vertex, const std::string& fragment) {
        std::string log;
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, log);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, name, log) : 0;
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            Log::Error("shader " + log);
            return 0;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        for (const AttributeBinding& a : kAttributes) glBindAttribLocation(program, a.location, a.name);
        if (cache_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
            Log::Error("shader " + name + " (link): " + buffer);
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    // the program saved for exactly these sources on this driver, or 0 (then the caller compiles
    // and its save replaces whatever file was there)
    GLuint LoadProgram(const std::string& name, uint64_t key) {
        std::string problem;
        std::optional<ProgramBinaryCache::Binary> saved = cache_->Load(name, key, &problem);
        auto notUsed = [&](const std::string& why) {
            Log::Info("shader cache: " + cache_->FileFor(name, key).string() + " is not used: " + why);
        };
        if (!saved) {
            if (!problem.empty()) notUsed(problem);
            return 0;
        }
        const GLint format = static_cast<GLint>(saved->format);
        if (std::find(binaryFormats_.begin(), binaryFormats_.end(), format) == binaryFormats_.end()) {
            notUsed("its binary format is not offered by this driver");
            return 0;
        }
        GLuint program = glCreateProgram();
        glProgramBinary(program, saved->format, saved->bytes.data(), static_cast<GLsizei>(saved->bytes.size()));
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            notUsed("the driver refused it");
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    void SaveProgram(const std::string& name, uint64_t key, GLuint program) {
        if (!cache_->savingEnabled()) return;
        GLint length = 0;
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
        if (length <= 0 || static_cast<uint32_t>(length) > ProgramBinaryCache::kMaxPayloadBytes) return;
        ProgramBinaryCache::Binary binary;
        binary.bytes.resize(static_cast<size_t>(length));
        GLsizei written = 0;
        GLenum format = 0;
        glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
        if (written <= 0) return;
        binary.bytes.resize(static_cast<size_t>(written));
        binary.format = format;
        cache_->Save(name, key, binary);
    }

    // drops one entry of a table after releasing its GL objects; unknown handles are ignored
    template <class Table, class Release>
    static void Forget(Table& table, uint32_t id, Release release) {
        auto it = table.find(id);
        if (it == table.end()) return;
        release(it->second);
        table.erase(it);
    }

    static std::tuple<GLint, GLenum, GLenum> Formats(TextureFormat f) {
        switch (f) {
            case TextureFormat::RGBA8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
            case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
            case TextureFormat::Depth16: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
        }
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }

    // levels 1.. of the bound texture from its level-0 pixels, halved on the CPU (see MipChain.h)
    static void UploadMipChain(const TextureDesc& desc) {
        if (desc.format == TextureFormat::Depth16) {
            glGenerateMipmap(GL_TEXTURE_2D);
            return;
        }
        auto [internal, format, type] = Formats(desc.format);
        const int channels = desc.format == TextureFormat::R8 ? 1 : 4;
        std::vector<uint8_t> level(static_cast<const uint8_t*>(desc.pixels),
                                   static_cast<const uint8_t*>(desc.pixels) +
                                       static_cast<size_t>(desc.width) * desc.height * channels);
        int w = desc.width, h = desc.height;
        for (GLint i = 1; w > 1 || h > 1; ++i) {
            level = HalveTexels(level.data(), w, h, channels);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, format, type, level.data());
        }
    }

    GlTexture MakeTexture(const TextureDesc& desc) {
        GlTexture t;
        t.desc = desc;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        auto [internal, format, type] = Formats(desc.format);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, desc.width, desc.height, 0, format, type, desc.pixels);
        const GLint filter = desc.linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        desc.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
        const GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (desc.depthCompare) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        if (desc.coverage) {
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
        if (desc.mipmaps && desc.pixels) UploadMipChain(desc);
        return t;
    }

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

    void ApplyState(const DrawCall& d) {
        switch (d.blend) {
            case BlendMode::Opaque: glDisable(GL_BLEND); break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Premultiplied:
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
        if (d.cull == CullMode::None) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        switch (d.depth) {
            case DepthMode::Off: glDisable(GL_DEPTH_TEST); glDepthMask(GL_FALSE); break;
            case DepthMode::Test: glEnable(GL_DEPTH_TEST); glDepthFunc(GL_LESS); glDepthMask(GL_FALSE); break;
            case DepthMode::TestWrite: glEnable(GL_DEPTH_TEST); glDepthFunc(GL_LESS); glDepthMask(GL_TRUE); break;
            case DepthMode::LessEqualTest: glEnable(GL_DEPTH_TEST); glDepthFunc(GL_LEQUAL); glDepthMask(GL_FALSE); break;
        }
        const GLboolean c = d.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
        if (d.scissor[2] > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(d.scissor[0], d.scissor[1], d.scissor[2], d.scissor[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    void SetUniform(GlShader& s, const Uniform& u) {
        auto it = s.locations.find(u.name);
        if (it == s.locations.end())
            it = s.locations.emplace(u.name, glGetUniformLocation(s.program, u.name.c_str())).first;
        const GLint loc = it->second;
        if (loc < 0) return;
        if (u.integer) {
            glUniform1i(loc, static_cast<GLint>(u.values[0]));
            return;
        }
        switch (u.count) {
            case 1: glUniform1fv(loc, 1, u.values); break;
            case 2: glUniform2fv(loc, 1, u.values); break;
            case 3: glUniform3fv(loc, 1, u.values); break;
            case 4: glUniform4fv(loc, 1, u.values); break;
            case 16: glUniformMatrix4fv(loc, 1, GL_FALSE, u.values); break;
            default: break;
        }
    }

    bool es_;
    std::string description_;
    std::optional<ProgramBinaryCache> cache_;
    std::vector<GLint> binaryFormats_;
    std::vector<std::string> driver_;  // vendor, renderer and versions: a binary is only good on these
    std::string bindings_;             // the attribute locations baked into every program
    int programsLoadedFromCache_ = 0;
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
