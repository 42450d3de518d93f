/*
 * Builds a material from JSON text, with the file loader only reading the file and passing its
 * path on as the label, so errors from either entry name their source.
 */
#include "engine/render/Material.h"

#include "engine/reflect/JsonReader.h"

namespace engine {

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
