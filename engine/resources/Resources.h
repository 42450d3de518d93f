#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/reflect/SerializationError.h"
#include "engine/resources/Asset.h"

namespace engine {

/// Loads assets by resource path from the asset folder: "Prefabs/Parts/BasePart" is the file
/// assets/Prefabs/Parts/BasePart plus the extension of the requested kind. Absent paths answer
/// null; files that exist but cannot be read throw SerializationError naming the file.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    /// The folder an engine starts with when its options name none: the build's source assets
    /// until the program sets another (the game sets the one it found beside its executable);
    /// empty returns to the build's folder.
    static void SetDefaultRoot(const std::filesystem::path& root);
    static const std::filesystem::path& defaultRoot();
    static void ClearCache();

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        std::string key = std::string(typeid(T).name()) + "|" + path;
        if (auto it = cache().find(key); it != cache().end()) return std::static_pointer_cast<T>(it->second);
        std::filesystem::path file = Find(path, T::Extensions());
        if (file.empty()) return nullptr;
        auto loaded = T::LoadFile(file);
        auto typed = std::dynamic_pointer_cast<T>(loaded);
        if (!typed) throw SerializationError(file.string() + ": the file does not hold the requested kind of asset");
        typed->resourcePath_ = path;
        typed->file_ = file;
        cache()[key] = typed;
        return typed;
    }

    /// The file for a resource path with the first matching extension, or empty.
    static std::filesystem::path Find(const std::string& path, const std::vector<std::string>& extensions);

private:
    static std::unordered_map<std::string, std::shared_ptr<Asset>>& cache();
};

}  // namespace engine
