#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// State shared while one file or document is read into records and components.
struct ReadContext {
    std::string file;        ///< named in error messages; empty for stored documents
    std::string objectPath;  ///< the scene object being read, for error messages
    /// Members the record does not have are errors (design files) instead of being ignored
    /// (stored documents, which may come from another version of the game).
    bool strict = false;
    /// What a strict read calls a member no field claimed: records of scene files have fields,
    /// settings files speak of members.
    std::string unknownProblem = "unknown field";
    /// Finds an object of the file being read by its path ("Root/Child"); set by scene loading.
    std::function<GameObject*(const std::string& path)> findObject;
    /// Reference fixes run once every object of the file exists.
    std::vector<std::function<void()>> fixups;

    /// "file: object: field: problem", leaving out the parts that are not known.
    std::string Describe(const std::string& fieldPath, const std::string& problem) const {
        std::string out;
        if (!file.empty()) out += file + ": ";
        if (!objectPath.empty()) out += objectPath + ": ";
        if (!fieldPath.empty()) out += "field '" + fieldPath + "': ";
        return out + problem;
    }
};

}  // namespace engine
