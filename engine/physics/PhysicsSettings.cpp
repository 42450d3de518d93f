/*
 * Turns the project's physics JSON into a PhysicsSettings value. Load locates the file and passes
 * it to LoadFile, which parses the text for FromJson. There the file is read into a PhysicsFile,
 * with each layer pair decoded by its own codec, and the listed pairs are then switched off in the
 * collision matrix.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/object/LayerMask.h"
#include "engine/reflect/SettingsFile.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// For "*" the result is 0, which is also a real layer, so callers must test `every` before using
// the number. A quoted number such as "8" is looked up as a layer name.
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
    if (!j.is_number_integer())
        throw SerializationError(
            ctx.Describe(path, "expected a layer number, a layer name or \"*\", got " + j.dump()));
    // compared as written: a number past int would wrap into the range when narrowed first
    const bool inRange =
        j.is_number_unsigned()
            ? j.get<uint64_t>() < static_cast<uint64_t>(LayerCollisionMatrix::kLayerCount)
            : j.get<int64_t>() >= 0 && j.get<int64_t>() < LayerCollisionMatrix::kLayerCount;
    // 4294967296 is rejected here, although its low 32 bits are 0 and would pass as a layer after
    // narrowing.
    if (!inRange)
        throw SerializationError(ctx.Describe(path, "layer " + j.dump() + " is outside 0..31"));
    return j.get<int>();
}

// [layer, layer]: each a number, a name or "*" for every layer
struct LayerPair {
    int a = 0;
    int b = 0;
    bool everyA = false;
    bool everyB = false;
};

}  // namespace

// A specialization must sit in a namespace enclosing its template, so the unnamed namespace closes
// around it. It has to come before the first use of the codec for LayerPair.
template <>
struct FieldCodec<LayerPair> {
    static void Read(const Json& j, LayerPair& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_array() || j.size() != 2)
            throw SerializationError(
                ctx.Describe(path, "expected a pair [layer, layer], got " + j.dump()));
        out.a = ReadLayer(j[0], ctx, path, out.everyA);
        out.b = ReadLayer(j[1], ctx, path, out.everyB);
    }
    // The flags decide first because a wildcard side holds 0. A layer read by name is written as
    // its number.
    static void Write(const LayerPair& v, Json& out) {
        out = Json::array({v.everyA ? Json("*") : Json(v.a), v.everyB ? Json("*") : Json(v.b)});
    }
};

namespace {

// The matrix inside `settings` is not reflected; FromJson derives it from the pairs.
struct PhysicsFile {
    SettingsNotes notes;
    PhysicsSettings settings;
    std::vector<LayerPair> ignoredLayerPairs;

    template <class V>
    void Reflect(V& v) {
        v("notes", notes);
        v("gravity", settings.gravity);
        v("queriesHitTriggers", settings.queriesHitTriggers);
        v("ignoredLayerPairs", ignoredLayerPairs);
    }
};

}  // namespace

PhysicsSettings PhysicsSettings::FromJson(const Json& j, const std::string& file) {
    PhysicsFile read = ReadSettings<PhysicsFile>(j, file);
    PhysicsSettings s = read.settings;
    for (const LayerPair& pair : read.ignoredLayerPairs) {
        // [3, "*"] keeps only x = 3 and clears it against all 32 values of y; repeated pairs just
        // clear the same entries again.
        for (int x = 0; x < LayerCollisionMatrix::kLayerCount; ++x) {
            if (!pair.everyA && x != pair.a) continue;
            for (int y = 0; y < LayerCollisionMatrix::kLayerCount; ++y) {
                if (!pair.everyB && y != pair.b) continue;
                s.layerCollisionMatrix.Set(x, y, false);
            }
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
    std::error_code ec;
    // With the error code overload a missing path yields false instead of throwing, so
    // ReadFileText is what meets it.
    if (std::filesystem::is_directory(file, ec))
        throw SerializationError(file.string() + ": is a folder, not a settings file");
    return FromJson(ParseJson(ReadFileText(file), file.string()), file.string());
}

}  // namespace engine
