#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/device/ProgramBinaryCache.h"

namespace engine {

/// Builds the GL device's programs from shader descriptions: the version line for desktop GL
/// or GLES goes in front of both sources, every program binds the same attribute locations
/// (the mesh layout's, with the interface layout reusing 1 and 2 for its uv and colour), and
/// with a cache folder a linked program is saved and later loaded instead of compiled. A
/// binary is used only for exactly the same sources on the same driver and in a format the
/// driver offers; anything else compiles, logging why the saved file was not used. A context
/// that cannot save binaries logs that once and compiles always. Needs the device's context
/// current on the calling thread.
class GlPrograms {
public:
    /// `programCache` empty: no cache.
    GlPrograms(bool es, const std::filesystem::path& programCache);

    /// The linked program, or 0 with the compile or link log reported as an error naming `desc`.
    GLuint Build(const ShaderDesc& desc);

    bool caches() const { return cache_.has_value(); }
    int loadedFromCache() const { return loadedFromCache_; }

private:
    GLuint CompileAndLink(const std::string& name, const std::string& vertex, const std::string& fragment);
    GLuint Load(const std::string& name, uint64_t key);
    void Save(const std::string& name, uint64_t key, GLuint program);

    bool es_;
    std::optional<ProgramBinaryCache> cache_;
    std::vector<GLint> binaryFormats_;
    std::vector<std::string> driver_;  // vendor, renderer and versions: a binary is only good on these
    std::string bindings_;             // the attribute locations baked into every program
    int loadedFromCache_ = 0;
};

}  // namespace engine
