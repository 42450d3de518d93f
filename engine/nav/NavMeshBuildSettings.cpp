/*
 * Looks up one agent type's navigation build settings: GetSettingsByID locates and parses the
 * project file, then FromJson picks the matching entry. An ID with no entry, or a project with no
 * file, yields the defaults carrying the requested ID.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include "engine/reflect/SerializationError.h"
#include "engine/reflect/SettingsFile.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// The file: {"notes": [...], "agentTypes": [{...}, ...]}.
struct NavigationFile {
    SettingsNotes notes;
    std::vector<NavMeshBuildSettings> agentTypes;

    template <class V>
    void Reflect(V& v) {
        v("notes", notes);
        v("agentTypes", agentTypes);
    }
};

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const Json& j, const std::string& file, int agentTypeID) {
    NavMeshBuildSettings found;
    found.agentTypeID = agentTypeID;
    // The loop runs to the end, so when two entries share the ID the last one wins.
    for (const NavMeshBuildSettings& s : ReadSettings<NavigationFile>(j, file).agentTypes)
        if (s.agentTypeID == agentTypeID) found = s;
    return found;
}

NavMeshBuildSettings NavMeshBuildSettings::GetSettingsByID(int agentTypeID) {
    std::filesystem::path file = Resources::Find("ProjectSettings/Navigation", {".json"});
    if (file.empty()) {
        NavMeshBuildSettings s;
        s.agentTypeID = agentTypeID;
        return s;
    }
    // Nothing is cached here: each call reads and parses the file again.
    return FromJson(ParseJson(ReadFileText(file), file.string()), file.string(), agentTypeID);
}

}  // namespace engine
