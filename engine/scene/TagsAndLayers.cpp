/*
 * Reads the project's tag and layer names from JSON, checks them and hands out the result as a
 * shared asset. FromText parses into a private file structure, whose Reflect checks the tags while
 * a FieldCodec specialization reads and checks the layers; the checked values are then moved into
 * a TagsAndLayers. Project falls back to built-in defaults when loading gives nothing.
 */
#include "engine/scene/TagsAndLayers.h"

#include <algorithm>

#include "engine/reflect/SettingsFile.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr const char* kResourcePath = "ProjectSettings/TagsAndLayers";

// {"0": "Default", "8": "Character", ...}: layer numbers as member names
struct LayerNames {
    std::array<std::string, 32> names;
};

}  // namespace

// Maps the fixed array to a JSON object keyed by layer number, so a file lists only the layers it
// names. Read changes only those entries and keeps what the others already hold.
template <>
struct FieldCodec<LayerNames> {
    static void Read(const Json& j, LayerNames& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_object())
            throw SerializationError(
                ctx.Describe(path, "expected an object of layer numbers to names, got " + j.dump()));
        // Marks the layers set by this object so far. The preset name of layer 0 therefore does
        // not count as a clash: "8": "Default" read before "0": "Ground" passes.
        std::array<bool, 32> named{};
        for (auto layer = j.begin(); layer != j.end(); ++layer) {
            const std::string& number = layer.key();
            const std::string member = path + "." + number;
            // At most two characters, all digits, keeps std::stoi from throwing or overflowing.
            // "-1" and "100" fail here and become -1, while "32" passes and is stopped by the
            // range check below.
            bool digits = !number.empty() && number.size() <= 2 &&
                          std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            int index = digits ? std::stoi(number) : -1;
            if (index < 0 || index > 31)
                throw SerializationError(ctx.Describe(member, "'" + number + "' is not a layer number 0..31"));
            std::string name;
            FieldCodec<std::string>::Read(*layer, name, ctx, member);
            if (name.empty()) throw SerializationError(ctx.Describe(member, "a name cannot be empty"));
            for (int other = 0; other < 32; ++other)
                if (other != index && named[static_cast<size_t>(other)] && out.names[static_cast<size_t>(other)] == name)
                    throw SerializationError(
                        ctx.Describe(member, "layer name '" + name + "' is also layer " + std::to_string(other)));
            out.names[static_cast<size_t>(index)] = name;
            named[static_cast<size_t>(index)] = true;
        }
    }
    static void Write(const LayerNames& v, Json& out) {
        out = Json::object();
        // Unnamed layers are left out, since Read rejects an empty name and could not take the
        // output back.
        for (size_t i = 0; i < v.names.size(); ++i)
            if (!v.names[i].empty()) out[std::to_string(i)] = v.names[i];
    }
};

namespace {

// {"notes"?: ..., "tags"?: [names], "layers"?: {number: name}}
struct TagsAndLayersFile {
    SettingsNotes notes;
    std::vector<std::string> tags;
    LayerNames layers;

    // Set before reading, so layer 0 keeps this name when the file has no entry for it.
    TagsAndLayersFile() { layers.names[0] = "Default"; }

    template <class V>
    void Reflect(V& v) {
        v("notes", notes);
        v("tags", tags);
        v("layers", layers);
        // Runs after the three members are filled, and only for visitors that read; writing does
        // no checks.
        if constexpr (V::IsReader) {
            for (size_t i = 0; i < tags.size(); ++i) {
                const std::string member = "tags[" + std::to_string(i) + "]";
                if (tags[i].empty()) v.Fail(member, "a name cannot be empty");
                // Searches only the entries before i, so the error names the repeat: for "A", "B",
                // "A" it is reported on tags[2].
                if (std::find(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(i), tags[i]) !=
                    tags.begin() + static_cast<std::ptrdiff_t>(i))
                    v.Fail(member, "tag '" + tags[i] + "' is listed twice");
            }
        }
    }
};

std::shared_ptr<TagsAndLayers> Defaults() {
    auto d = std::make_shared<TagsAndLayers>();
    d->tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    d->layers[0] = "Default";
    return d;
}

}  // namespace

bool TagsAndLayers::HasTag(const std::string& tag) const {
    // "Untagged" passes even when the file's own list leaves it out.
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::shared_ptr<TagsAndLayers> TagsAndLayers::FromText(const std::string& text, const std::string& file) {
    // The checks run inside this call, so a faulty text throws before an asset is created.
    TagsAndLayersFile read = ReadSettingsText<TagsAndLayersFile>(text, file);
    auto out = std::make_shared<TagsAndLayers>();
    out->tags = std::move(read.tags);
    out->layers = std::move(read.layers.names);
    return out;
}

std::shared_ptr<TagsAndLayers> TagsAndLayers::LoadFile(const std::filesystem::path& file) {
    return FromText(ReadFileText(file), file.string());
}

std::filesystem::path TagsAndLayers::ProjectFile() { return Resources::Find(kResourcePath, Extensions()); }

std::shared_ptr<const TagsAndLayers> TagsAndLayers::Project() {
    // The defaults replace a missing asset as a whole and are not merged into a loaded one: a file
    // without "tags" allows only "Untagged", not "Player".
    if (auto loaded = Resources::Load<TagsAndLayers>(kResourcePath)) return loaded;
    // Built on the first fallback and then shared by later callers, which is why it is handed out
    // as const.
    static const std::shared_ptr<const TagsAndLayers> defaults = Defaults();
    return defaults;
}

}  // namespace engine
