/*
 * Stores a material's named offsets and floats and builds materials from JSON text. The main
 * texture's offset lives in its own field, not in the map, so setter and getter both branch on the
 * name and reach the value that the file's "offset" member fills.
 */
#include "engine/render/Material.h"

#include "engine/reflect/JsonReader.h"

namespace engine {

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    if (name == kMainTexture)
        mainOffset_ = offset;
    else
        offsets_[name] = offset;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    if (name == kMainTexture) return mainOffset_;
    auto it = offsets_.find(name);
    return it == offsets_.end() ? Vector2{0.0f, 0.0f} : it->second;
}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

float Material::GetFloat(const std::string& name) const {
    // Looks up with find, because operator[] would insert the name, making HasFloat true and
    // adding an entry to floats().
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file) {
    return LoadText(ReadFileText(file), file.string());
}

std::shared_ptr<Material> Material::LoadText(const std::string& text,
                                             const std::string& fileLabel) {
    Json j = ParseJson(text, fileLabel);
    ReadContext ctx;
    ctx.file = fileLabel;
    ctx.strict = true;
    auto material = std::make_shared<Material>();
    ReadRecord(j, *material, ctx, "");
    return material;
}

}  // namespace engine
