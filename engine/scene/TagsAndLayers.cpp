/*
 * Reads the project's tag and layer names from JSON and answers whether a tag may be used. Project
 * asks Resources for the asset and falls back to a built-in list when none comes back. LoadFile
 * passes the file's text to FromText, which checks every member and throws SerializationError at
 * the first fault, so a partly filled object is not returned.
 */
#include "engine/scene/TagsAndLayers.h"

#include <algorithm>

#include "engine/reflect/FieldCodec.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr const char* kResourcePath = "ProjectSettings/TagsAndLayers";

// Borrows ReadContext for its message format, so errors here read like those of other files.
[[noreturn]] void Fail(const std::string& file, const std::string& member, const std::string& problem) {
    ReadContext ctx;
    ctx.file = file;
    throw SerializationError(ctx.Describe(member, problem));
}

std::string ReadName(const Json& j, const std::string& file, const std::string& member) {
    if (!j.is_string()) Fail(file, member, "expected a name, got " + j.dump());
    std::string name = j.get<std::string>();
    if (name.empty()) Fail(file, member, "a name cannot be empty");
    return name;
}

std::shared_ptr<TagsAndLayers> Defaults() {
    auto d = std::make_shared<TagsAndLayers>();
    d->tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    d->layers[0] = "Default";
    return d;
}

}  // namespace

bool TagsAndLayers::HasTag(const std::string& tag) const {
    // "Untagged" is tested apart from the list because a file's tags need not include it.
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::shared_ptr<TagsAndLayers> TagsAndLayers::FromText(const std::string& text, const std::string& file) {
    Json j = ParseJson(text, file);
    if (!j.is_object()) Fail(file, "", "expected an object");
    auto out = std::make_shared<TagsAndLayers>();
    // Only layer 0 is filled in beforehand. The tags start empty, so a file's list replaces the
    // one from Defaults rather than adding to it: a file that lists only "Enemy" does not allow
    // "Player".
    out->layers[0] = "Default";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Notes are checked for shape but not kept.
        if (key == "notes") {
            if (!it->is_array() && !it->is_string()) Fail(file, key, "expected a list of strings");
        } else if (key == "tags") {
            if (!it->is_array()) Fail(file, key, "expected a list of tag names, got " + it->dump());
            for (size_t i = 0; i < it->size(); ++i) {
                std::string member = key + "[" + std::to_string(i) + "]";
                std::string tag = ReadName((*it)[i], file, member);
                if (std::find(out->tags.begin(), out->tags.end(), tag) != out->tags.end())
                    Fail(file, member, "tag '" + tag + "' is listed twice");
                out->tags.push_back(tag);
            }
        } else if (key == "layers") {
            if (!it->is_object()) Fail(file, key, "expected an object of layer numbers to names, got " + it->dump());
            // Marks the layers this file has named, so the prefilled "Default" does not count as a
            // duplicate: {"3": "Default"} alone is accepted.
            std::array<bool, 32> named{};
            for (auto layer = it->begin(); layer != it->end(); ++layer) {
                std::string member = key + "." + layer.key();
                const std::string& number = layer.key();
                // The two-digit limit and digit check keep std::stoi from throwing or overflowing.
                // "31" gives 31, "32" parses but fails the range check, and "-1", "123" and an
                // empty key all become -1.
                bool digits = !number.empty() && number.size() <= 2 &&
                              std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
                int index = digits ? std::stoi(number) : -1;
                if (index < 0 || index > 31) Fail(file, member, "'" + number + "' is not a layer number 0..31");
                std::string name = ReadName(*layer, file, member);
                // Compares against the other named layers only, so {"4": "Water", "5": "Water"}
                // fails at whichever key is read second.
                for (int other = 0; other < 32; ++other)
                    if (other != index && named[static_cast<size_t>(other)] && out->layers[static_cast<size_t>(other)] == name)
                        Fail(file, member, "layer name '" + name + "' is also layer " + std::to_string(other));
                out->layers[static_cast<size_t>(index)] = name;
                named[static_cast<size_t>(index)] = true;
            }
        } else {
            Fail(file, key, "unknown member");
        }
    }
    return out;
}

std::shared_ptr<TagsAndLayers> TagsAndLayers::LoadFile(const std::filesystem::path& file) {
    return FromText(ReadFileText(file), file.string());
}

std::filesystem::path TagsAndLayers::ProjectFile() { return Resources::Find(kResourcePath, Extensions()); }

std::shared_ptr<const TagsAndLayers> TagsAndLayers::Project() {
    if (auto loaded = Resources::Load<TagsAndLayers>(kResourcePath)) return loaded;
    // Built on the first call that finds no file and then shared by later callers, which is why it
    // is handed out as const.
    static const std::shared_ptr<const TagsAndLayers> defaults = Defaults();
    return defaults;
}

}  // namespace engine
