/*
 * Derives an entry's text keys, template path and icon path from its sub-folder name and Ident,
 * then hands them to the localization manager or the resource loader. The sub-folder comes from a
 * virtual call, so one override moves all of them together.
 */
#include "data/BaseStaticData.h"

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/resources/Resources.h"

namespace arena {

using namespace engine;

namespace {

std::string Translate(const std::string& key) {
    return RequireManager<LocalizationManager>("BaseStaticData").GetTranslation(key);
}

}  // namespace

std::string BaseStaticData::Path() const {
    return "Prefabs/" + GetPrefabSubFolderName() + "/" + Ident;
}

std::string BaseStaticData::NameKey() const {
    return GetPrefabSubFolderName() + "." + Ident + ".Name";
}

std::string BaseStaticData::Name() const {
    return Translate(NameKey());
}

std::string BaseStaticData::Description() const {
    return Translate(GetPrefabSubFolderName() + "." + Ident + ".Description");
}

std::shared_ptr<engine::Prefab> BaseStaticData::Prefab() const {
    // Path is itself virtual, so overriding it redirects the template alone.
    return Resources::Load<engine::Prefab>(Path());
}

std::string BaseStaticData::IconPath() const {
    return "Icons/" + GetPrefabSubFolderName() + "/" + Ident;
}

std::optional<std::filesystem::path> BaseStaticData::Icon() const {
    // An empty path stands for no match and becomes nullopt.
    std::filesystem::path file = Resources::Find(IconPath(), {".png"});
    if (file.empty()) return std::nullopt;
    return file;
}

}  // namespace arena
