#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Material;

/// Turns material assets and sprite paths into what the device draws with. Textures load from
/// "<resources>/<path>.png" once and stay until the cache goes; a texture that cannot load is
/// remembered as missing, so it is not tried again. Whatever cannot be used (an unknown shader,
/// a missing texture, a world shader the device did not build) draws magenta, and the problem
/// is logged once per asset, naming it.
class MaterialCache {
public:
    /// `white` is the 1x1 texture of untextured draws (owned by the caller); `litReady` and
    /// `unlitReady` say whether the device built the lit and unlit world shaders.
    MaterialCache(RenderDevice& device, TextureHandle white, bool litReady, bool unlitReady);
    ~MaterialCache();
    MaterialCache(const MaterialCache&) = delete;
    MaterialCache& operator=(const MaterialCache&) = delete;

    /// The look of `material`; no material draws lit, white and untextured.
    MaterialLook Resolve(const Material* material);
    /// The texture at resource `path`; with `ok` false (and a null handle) when it cannot load.
    TextureHandle Texture(const std::string& path, bool* ok);
    /// The sky colours of the scene's sky material: its colour and its emission (the tint below
    /// the horizon). A material of another shader than "Skybox" still gives its colours, with a
    /// warning logged once.
    void ResolveSky(const Material& sky, Color* color, Color* groundTint);

    TextureHandle white() const { return white_; }

private:
    RenderDevice& device_;
    TextureHandle white_;
    bool litReady_, unlitReady_;
    std::unordered_map<std::string, TextureHandle> textures_;
    std::set<std::string> reported_;
};

}  // namespace engine
