#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/resources/Asset.h"

namespace engine {

/// Surface settings of a renderer ("<path>.mat.json": {"color", "shader", "texture", "emission",
/// "tiling", "offset"};
/// every member optional, unknown members are load errors). Loaded materials are shared: every
/// renderer holding one sees a change to it (Renderer::sharedMaterial); Renderer::material()
/// hands out a copy of its own.
///
/// Named values: a texture offset per texture name ("_MainTex" is the main texture's, which
/// the world shaders add to the tiled UV, so it scrolls the texture) and float parameters by any
/// name, which a full-screen effect's shader reads as uniforms of the same name ("_Brightness");
/// floats are set from code (an effect's fields), not from the file. An offset or float never
/// set reads 0.
class Material : public Asset {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    Color color = Color::white();
    /// World shaders: "Standard" (lit), "Transparent" (lit, blended), "Unlit", "Additive" (unlit,
    /// added to what is behind: glows, sparks); "Skybox" for the sky; a full-screen effect's
    /// material names an effect shader (ImageEffect.h).
    std::string shader = "Standard";
    std::string texture;  ///< resource path of the texture; empty for none
    Color emission = Color::black();
    /// Texture repeats across the mesh's UV square (a floor tile repeated 10 times: [10, 10]).
    Vector2 tiling{1.0f, 1.0f};

    void SetTextureOffset(const std::string& name, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& name) const;
    /// The main texture's offset (the "_MainTex" entry).
    Vector2 mainTextureOffset() const { return mainOffset_; }

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    /// Every float parameter set so far, by name (sorted, so uniforms go out in one order).
    const std::map<std::string, float>& floats() const { return floats_; }

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("shader", shader);
        v("texture", texture);
        v("emission", emission);
        v("tiling", tiling);
        v("offset", mainOffset_);
        if constexpr (V::IsReader) {
            if (shader.empty())
                throw SerializationError(
                    v.context().Describe("shader", "a material needs a shader name"));
        }
    }

    static std::vector<std::string> Extensions() { return {".mat.json"}; }
    static std::shared_ptr<Material> LoadFile(const std::filesystem::path& file);
    /// Reads a material from JSON text; SerializationError names `fileLabel` and the field.
    static std::shared_ptr<Material> LoadText(const std::string& text,
                                              const std::string& fileLabel);

private:
    Vector2 mainOffset_{0.0f, 0.0f};
    std::map<std::string, Vector2> offsets_;  // the other textures' offsets
    std::map<std::string, float> floats_;
};

}  // namespace engine
