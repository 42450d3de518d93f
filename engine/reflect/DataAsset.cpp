/*
 * Turns the text of a data asset into a typed object by looking its type name up in the shared
 * registry and running that entry's create and read functions, so a type must be registered before
 * a file naming it loads.
 */
#include "engine/reflect/DataAsset.h"

namespace engine {

std::map<std::string, DataAsset::Entry>& DataAsset::registry() {
    static std::map<std::string, Entry> r;
    return r;
}

std::shared_ptr<DataAsset> DataAsset::LoadFile(const std::filesystem::path& file) {
    return LoadText(ReadFileText(file), file.string());
}

std::shared_ptr<DataAsset> DataAsset::LoadText(const std::string& text, const std::string& fileLabel) {
    Json j = ParseJson(text, fileLabel);
    ReadContext ctx;
    ctx.file = fileLabel;
    ctx.strict = true;
    // Checked in this order because j["type"] on a non-const object would insert a missing member
    // as null.
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        throw SerializationError(ctx.Describe("type", "a data asset needs a \"type\" string"));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") throw SerializationError(ctx.Describe(it.key(), "unknown member"));
    std::string type = j["type"].get<std::string>();
    auto entry = registry().find(type);
    if (entry == registry().end()) throw SerializationError(ctx.Describe("type", "unknown data asset type '" + type + "'"));
    auto asset = entry->second.create();
    static const Json empty = Json::object();
    entry->second.read(*asset, j.contains("fields") ? j["fields"] : empty, ctx);
    return asset;
}

}  // namespace engine
