/*
 * Loads physic materials from files and converts material fields to and from JSON. A field holds
 * nothing, an inline object or a resource path, and Write picks the form that Read turns back into
 * the same kind of material.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<PhysicMaterial> PhysicMaterial::LoadFile(const std::filesystem::path& file) {
    Json j = ParseJson(ReadFileText(file), file.string());
    ReadContext ctx;
    ctx.file = file.string();
    ctx.strict = true;
    auto material = std::make_shared<PhysicMaterial>();
    ReadRecord(j, *material, ctx, "");
    return material;
}

void FieldCodec<std::shared_ptr<PhysicMaterial>>::Read(const Json& j,
                                                       std::shared_ptr<PhysicMaterial>& out,
                                                       ReadContext& ctx, const std::string& path) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = nullptr;
        return;
    }
    if (j.is_object()) {
        // an inline material belongs to this component alone, so a shared asset is never edited
        auto material = std::make_shared<PhysicMaterial>();
        // Earlier inline values seed the new material; one that has a resource path is not copied,
        // so reading then starts from the defaults.
        if (out && out->resourcePath().empty()) *material = *out;
        ReadRecord(j, *material, ctx, path);
        // Assigned only after the record was read, so a throw leaves the previous material in
        // place.
        out = std::move(material);
        return;
    }
    if (!j.is_string()) detail::Mismatch(ctx, path, "a material object or resource path", j);
    std::string resourcePath = j.get<std::string>();
    try {
        out = Resources::Load<PhysicMaterial>(resourcePath);
    } catch (const SerializationError& e) {
        // Wraps the asset's own error with the field that refers to it, so the message names both
        // places.
        throw SerializationError(
            ctx.Describe(path, "cannot load '" + resourcePath + "': " + e.what()));
    }
    if (!out)
        throw SerializationError(
            ctx.Describe(path, "unknown physic material '" + resourcePath + "'"));
}

void FieldCodec<std::shared_ptr<PhysicMaterial>>::Write(const std::shared_ptr<PhysicMaterial>& v,
                                                        Json& out) {
    // Null is tested first because the later branches dereference v; a material with a path is
    // written as that path, not as its values.
    if (!v)
        out = nullptr;
    else if (!v->resourcePath().empty())
        out = v->resourcePath();
    else
        out = WriteRecord(*v);
}

}  // namespace engine
