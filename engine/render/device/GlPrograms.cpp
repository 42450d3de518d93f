/*
 * Turns vertex and fragment sources into linked GL programs, optionally through a disk cache of
 * program binaries. The constructor decides once whether the cache can be used and gathers the
 * driver strings and attribute bindings that go into every key. Build then tries Load first and
 * falls back to CompileAndLink, whose result is handed to Save. A failed load costs only a
 * compile; a failed compile or link yields 0.
 */
#include "engine/render/device/GlPrograms.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

namespace {

struct AttributeBinding {
    GLuint location;
    const char* name;
};
// Locations 1 and 2 appear under two names each. A binding for a name the shader lacks has no
// effect, so one table serves all layouts as long as no shader reads both names of a location.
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
    // epoxy reports versions as ten times major plus minor, so 41 is 4.1.
    const bool api = es ? epoxy_gl_version() >= 30
                        : epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
    if (!api) return {};
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    // A context may know the query yet offer no format; the empty list makes the constructor go
    // without a cache.
    if (count <= 0) return {};
    std::vector<GLint> formats(static_cast<size_t>(count));
    glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    return formats;
}

// Returns 0 on failure, with the driver's message in `log`, cut to 2047 characters, and the shader
// object already deleted.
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

}  // namespace

GlPrograms::GlPrograms(bool es, const std::filesystem::path& programCache) : es_(es) {
    if (programCache.empty()) return;
    binaryFormats_ = ProgramBinaryFormats(es);
    if (binaryFormats_.empty()) {
        Log::Info("shader cache " + programCache.string() +
                  " is not used: this GL context cannot save program binaries");
        return;
    }
    cache_.emplace(programCache);
    // Build reads these four by index, so the list must not get shorter.
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
        driver_.push_back(GlString(name));
    // Gives "0=aPosition;1=aNormal;" and so on; as part of the key it makes a changed table miss
    // binaries linked with the old locations.
    for (const AttributeBinding& a : kAttributes) bindings_ += std::to_string(a.location) + "=" + a.name + ";";
}

GLuint GlPrograms::Build(const ShaderDesc& desc) {
    // GLSL wants the version line ahead of everything else, so the sources in a description must
    // not carry their own.
    const std::string prefix = es_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                                   : "#version 330 core\n";
    const std::string vertex = prefix + desc.vertexSource;
    const std::string fragment = prefix + desc.fragmentSource;
    uint64_t key = 0;
    GLuint program = 0;
    if (cache_) {
        key = ProgramBinaryCache::Key({driver_[0], driver_[1], driver_[2], driver_[3], vertex, fragment, bindings_});
        program = Load(desc.name, key);
    }
    if (program) {
        ++loadedFromCache_;
        return program;
    }
    program = CompileAndLink(desc.name, vertex, fragment);
    if (program && cache_) Save(desc.name, key, program);
    return program;
}

GLuint GlPrograms::CompileAndLink(const std::string& name, const std::string& vertex, const std::string& fragment) {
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
    // Attribute locations and the retrievable hint take effect only at the next link, so both must
    // be set before glLinkProgram.
    for (const AttributeBinding& a : kAttributes) glBindAttribLocation(program, a.location, a.name);
    if (cache_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // An attached shader is only flagged here and goes away with the program.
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
GLuint GlPrograms::Load(const std::string& name, uint64_t key) {
    std::string problem;
    std::optional<ProgramBinaryCache::Binary> saved = cache_->Load(name, key, &problem);
    auto notUsed = [&](const std::string& why) {
        Log::Info("shader cache: " + cache_->FileFor(name, key).string() + " is not used: " + why);
    };
    if (!saved) {
        // No saved binary and no problem text is a plain miss and passes without a log line.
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
    // Drivers may reject a binary even in a format they list; glProgramBinary reports that through
    // the link status.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        notUsed("the driver refused it");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GlPrograms::Save(const std::string& name, uint64_t key, GLuint program) {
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
    // The driver may write fewer bytes than it announced; only those are kept.
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    cache_->Save(name, key, binary);
}

}  // namespace engine
