/*
 * Finds the scene list through the asset folder lookup and parses its text into a SceneList,
 * passing the path along for error messages.
 */
#include "engine/scene/SceneList.h"

#include "engine/reflect/SettingsFile.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {

std::filesystem::path SceneList::ProjectFile() {
    return Resources::Find("scenes/BuildSettings", {".json"});
}

SceneList SceneList::LoadFile(const std::filesystem::path& file) {
    return ReadSettingsText<SceneList>(ReadFileText(file), file.string());
}

}  // namespace engine
