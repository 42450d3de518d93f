#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/resources/Asset.h"

namespace engine {

/// Surface settings of a renderer ("<path>.mat.json": {"color", "shader", "texture", "emission",
/// "tiling"};
/// every member optional, unknown members are load errors). Loaded materials are shared: copy
/// one (`std::make_shared<Material>(*m)`) before changing it for a single renderer.
class Material : public Asset {
public:
    Color color = Color::white();
    std::string shader = "Standard";
    std::string texture;  ///< resource path of the texture; empty for none
    Color emission = Color::black();
    /// Texture repeats across the mesh's UV square (a floor tile repeated 10 times: [10, 10]).
    Vector2 tiling{1.0f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        v("color", color);
        v("shader", shader);
        v("texture", texture);
        v("emission", emission);
        v("tiling", tiling);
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
};

}  // namespace engine
