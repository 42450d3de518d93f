#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/JsonReader.h"
#include "engine/resources/Asset.h"

namespace engine {

/// A design-time record stored as "<path>.asset.json": {"type": "<registered name>", "fields": {...}}.
/// Loading is strict: unknown members and wrong value types are errors naming file and field.
class DataAsset : public Asset {
public:
    static std::vector<std::string> Extensions() { return {".asset.json"}; }
    static std::shared_ptr<DataAsset> LoadFile(const std::filesystem::path& file);
    /// Reads a data asset from JSON text (the designer check command uses this on any file).
    static std::shared_ptr<DataAsset> LoadText(const std::string& text, const std::string& fileLabel);

    template <class T>
    static void Register(const std::string& typeName) {
        registry()[typeName] = {[] { return std::make_shared<T>(); },
                                [](DataAsset& a, const Json& j, ReadContext& ctx) { ReadRecord(j, static_cast<T&>(a), ctx, ""); }};
    }

private:
    struct Entry {
        std::function<std::shared_ptr<DataAsset>()> create;
        std::function<void(DataAsset&, const Json&, ReadContext&)> read;
    };
    static std::map<std::string, Entry>& registry();
};

}  // namespace engine
