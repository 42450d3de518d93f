/*
 * Turns the physics settings JSON into a PhysicsSettings value. Load looks the project file up and
 * hands it to LoadFile, which reads and parses the text and passes it to FromJson. That starts
 * from the default values and overwrites just what the members present mention. The result is
 * built in a local, so an exception leaves the caller without half-read settings.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/object/LayerMask.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Resolves one side of a pair. With "*" it sets `every` and returns 0 as a mere filler, so callers
// must test `every` before using the result. "*" is tested ahead of the name lookup.
int ReadLayer(const Json& j, const ReadContext& ctx, const std::string& path, bool& every) {
    every = false;
    if (j.is_string() && j.get<std::string>() == "*") {
        every = true;
        return 0;
    }
    if (j.is_string()) {
        int layer = LayerMask::NameToLayer(j.get<std::string>());
        if (layer < 0)
            throw SerializationError(ctx.Describe(path, "no layer is named " + j.dump()));
        return layer;
    }
    // A number written as 3.0 is a float to the parser and is rejected here too.
    if (!j.is_number_integer())
        throw SerializationError(
            ctx.Describe(path, "expected a layer number, a layer name or \"*\", got " + j.dump()));
    int layer = j.get<int>();
    if (layer < 0 || layer >= LayerCollisionMatrix::kLayerCount)
        throw SerializationError(ctx.Describe(path, "layer " + j.dump() + " is outside 0..31"));
    return layer;
}

}  // namespace

PhysicsSettings PhysicsSettings::FromJson(const Json& j, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    PhysicsSettings s;
    if (!j.is_object()) throw SerializationError(ctx.Describe("", "expected an object"));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Notes are checked for type and then dropped; no field keeps them.
        if (key == "notes") {
            if (!it->is_array() && !it->is_string())
                detail::Mismatch(ctx, key, "a list of strings", *it);
            if (it->is_array())
                for (size_t i = 0; i < it->size(); ++i)
                    if (!(*it)[i].is_string())
                        detail::Mismatch(ctx, key + "[" + std::to_string(i) + "]", "a string",
                                         (*it)[i]);
        } else if (key == "gravity") {
            FieldCodec<Vector3>::Read(*it, s.gravity, ctx, key);
        } else if (key == "queriesHitTriggers") {
            FieldCodec<bool>::Read(*it, s.queriesHitTriggers, ctx, key);
        } else if (key == "ignoredLayerPairs") {
            if (!it->is_array()) detail::Mismatch(ctx, key, "a list of layer pairs", *it);
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& pair = (*it)[i];
                std::string path = key + "[" + std::to_string(i) + "]";
                if (!pair.is_array() || pair.size() != 2)
                    throw SerializationError(
                        ctx.Describe(path, "expected a pair [layer, layer], got " + pair.dump()));
                bool everyA, everyB;
                int a = ReadLayer(pair[0], ctx, path, everyA);
                int b = ReadLayer(pair[1], ctx, path, everyB);
                // Expands wildcards by visiting the whole grid and skipping what doesn't match:
                // [3, 5] clears one cell, [3, "*"] clears 3 against 0..31, itself included.
                // Entries only ever switch collisions off, so duplicates and their order don't
                // matter.
                for (int x = 0; x < LayerCollisionMatrix::kLayerCount; ++x) {
                    if (!everyA && x != a) continue;
                    for (int y = 0; y < LayerCollisionMatrix::kLayerCount; ++y) {
                        if (!everyB && y != b) continue;
                        s.layerCollisionMatrix.Set(x, y, false);
                    }
                }
            }
        } else {
            throw SerializationError(ctx.Describe(key, "unknown member"));
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::Load() {
    std::filesystem::path file = Resources::Find("ProjectSettings/Physics", {".json"});
    if (file.empty()) return {};
    return LoadFile(file);
}

PhysicsSettings PhysicsSettings::LoadFile(const std::filesystem::path& file) {
    // The error_code overload keeps a failed check from throwing a filesystem_error; it then
    // yields false and the read below meets the problem.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw SerializationError(file.string() + ": is a folder, not a settings file");
    return FromJson(ParseJson(ReadFileText(file), file.string()), file.string());
}

}  // namespace engine
