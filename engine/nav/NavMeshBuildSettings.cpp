/*
 * Reads the project's navigation JSON and picks out the build settings of one agent type.
 * GetSettingsByID finds and parses the file, FromJson walks the top level, and ReadAgentType lays
 * the members of one entry over the struct's defaults. Each level extends a path such as
 * agentTypes[2].agentRadius, so an error names the exact member. Nothing is kept between calls.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include "engine/reflect/SerializationError.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// The test is written as a negated "above 0" so that a NaN, which fails every comparison, is
// refused along with 0 and negative numbers.
void ReadPositive(const Json& j, float& out, const ReadContext& ctx, const std::string& path) {
    if (!j.is_number() || !(j.get<double>() > 0.0))
        throw SerializationError(ctx.Describe(path, "expected a number above 0, got " + j.dump()));
    out = j.get<float>();
}

NavMeshBuildSettings ReadAgentType(const Json& j, const ReadContext& ctx, const std::string& path) {
    NavMeshBuildSettings s;
    if (!j.is_object()) throw SerializationError(ctx.Describe(path, "expected an object"));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string member = path + "." + key;
        if (key == "agentTypeID") {
            if (!it->is_number_integer())
                throw SerializationError(ctx.Describe(member, "expected a whole number, got " + it->dump()));
            s.agentTypeID = it->get<int>();
        } else if (key == "agentRadius") {
            ReadPositive(*it, s.agentRadius, ctx, member);
        } else if (key == "agentHeight") {
            ReadPositive(*it, s.agentHeight, ctx, member);
        } else if (key == "agentSlope") {
            ReadPositive(*it, s.agentSlope, ctx, member);
            // Checked after the conversion to float, so a number just under 90 that rounds up to
            // 90 is refused too.
            if (s.agentSlope >= 90.0f)
                throw SerializationError(ctx.Describe(member, "expected degrees below 90, got " + it->dump()));
        } else if (key == "agentClimb") {
            ReadPositive(*it, s.agentClimb, ctx, member);
        } else if (key == "voxelSize") {
            ReadPositive(*it, s.voxelSize, ctx, member);
        } else if (key == "minRegionArea") {
            ReadPositive(*it, s.minRegionArea, ctx, member);
        } else {
            throw SerializationError(ctx.Describe(member, "unknown member"));
        }
    }
    return s;
}

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const Json& j, const std::string& file, int agentTypeID) {
    ReadContext ctx;
    ctx.file = file;
    if (!j.is_object()) throw SerializationError(ctx.Describe("", "expected an object"));
    // Starts as the defaults under the requested ID, which is the answer when no entry matches.
    NavMeshBuildSettings found;
    found.agentTypeID = agentTypeID;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "notes") continue;
        if (it.key() != "agentTypes") throw SerializationError(ctx.Describe(it.key(), "unknown member"));
        if (!it->is_array()) throw SerializationError(ctx.Describe("agentTypes", "expected a list"));
        for (size_t i = 0; i < it->size(); ++i) {
            // Every entry is read in full, even for other agent types, so a mistake anywhere in
            // the list throws whichever ID was asked for.
            NavMeshBuildSettings s = ReadAgentType((*it)[i], ctx, "agentTypes[" + std::to_string(i) + "]");
            // There is no early exit: of two entries with the same ID, the later one wins.
            if (s.agentTypeID == agentTypeID) found = s;
        }
    }
    return found;
}

NavMeshBuildSettings NavMeshBuildSettings::GetSettingsByID(int agentTypeID) {
    std::filesystem::path file = Resources::Find("ProjectSettings/Navigation", {".json"});
    if (file.empty()) {
        NavMeshBuildSettings s;
        s.agentTypeID = agentTypeID;
        return s;
    }
    return FromJson(ParseJson(ReadFileText(file), file.string()), file.string(), agentTypeID);
}

}  // namespace engine
