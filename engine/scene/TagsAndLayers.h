#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

/// The project's tag and layer names ("ProjectSettings/TagsAndLayers.json"):
/// {"notes"?: [strings], "tags": [names], "layers": {"<0..31>": name, ...}}. Every member is
/// optional; unknown members, non-string or empty names, repeated tags or layer names and
/// layer numbers outside 0..31 are load errors naming the file and member.
///
/// Scene and template files may only use the listed tags; "Untagged", every object's default,
/// is always allowed. Layer 0 is "Default" unless the file names it otherwise.
class TagsAndLayers : public Asset {
public:
    std::vector<std::string> tags;
    std::array<std::string, 32> layers;

    /// Whether scene files may give an object this tag.
    bool HasTag(const std::string& tag) const;

    /// The tag list of the current asset folder: its file when there is one (cached with the
    /// other assets), otherwise a list of the default tags. Throws SerializationError for a
    /// faulty file.
    static std::shared_ptr<const TagsAndLayers> Project();
    /// The file of the project list in the current asset folder, empty when there is none.
    static std::filesystem::path ProjectFile();

    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<TagsAndLayers> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<TagsAndLayers> FromText(const std::string& text, const std::string& file);
};

}  // namespace engine
