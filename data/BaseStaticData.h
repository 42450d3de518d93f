#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Prefab.h"

namespace arena {

/// Base of every catalogue entry: an identifier, a free category and the names derived from
/// them. With sub = GetPrefabSubFolderName(): the name key is sub + "." + Ident + ".Name", the
/// template path "Prefabs/" + sub + "/" + Ident, the icon path "Icons/" + sub + "/" + Ident.
/// Nothing is cached: every call recomputes its result and looks resources up afresh.
class BaseStaticData {
public:
    virtual ~BaseStaticData() = default;

    /// The key by which saved data, prices and rewards name the entry; compared exactly.
    std::string Ident;
    /// Free category; the default sub-folder name.
    std::string Type;

    template <class V>
    void Reflect(V& v) {
        v("Ident", Ident);
        v("Type", Type);
    }

    /// "Prefabs/" + sub + "/" + Ident.
    virtual std::string Path() const;
    /// The folder below "Prefabs/" and "Icons/" and the prefix of the text keys; Type by default.
    virtual std::string GetPrefabSubFolderName() const { return Type; }

    /// sub + "." + Ident + ".Name".
    std::string NameKey() const;
    /// The translation of NameKey from the registry's LocalizationManager.
    std::string Name() const;
    /// The translation of sub + "." + Ident + ".Description".
    std::string Description() const;
    /// The object template at Path; null when there is none. Throws SerializationError for a
    /// template that cannot be read.
    std::shared_ptr<engine::Prefab> Prefab() const;
    /// "Icons/" + sub + "/" + Ident.
    std::string IconPath() const;
    /// The image file (".png") at IconPath below the asset folder; none when absent.
    std::optional<std::filesystem::path> Icon() const;
};

}  // namespace arena
