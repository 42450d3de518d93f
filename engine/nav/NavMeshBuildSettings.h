#pragma once

#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

/// How a navigation mesh is built for one agent type, from "ProjectSettings/Navigation.json":
/// {"notes": [...], "agentTypes": [{"agentTypeID": 0, "agentRadius": 0.5, ...}, ...]}; every
/// member of an agent type but agentTypeID is optional, unknown members are errors.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5f;   ///< walkable areas keep this far from walls and obstacles
    float agentHeight = 2.0f;   ///< the clearance a walkable place needs above it
    float agentSlope = 45.0f;   ///< steepest walkable slope, degrees
    float agentClimb = 0.4f;    ///< highest step that still connects two places
    float voxelSize = 0.5f / 3.0f;  ///< horizontal cell of the voxel grid
    float minRegionArea = 2.0f; ///< smaller islands are dropped, square world units

    template <class V>
    void Reflect(V& v) {
        v("agentTypeID", agentTypeID);
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentSlope", agentSlope);
        v("agentClimb", agentClimb);
        v("voxelSize", voxelSize);
        v("minRegionArea", minRegionArea);
        if constexpr (V::IsReader) {
            auto positive = [&v](const char* name, float value) {
                if (!(value > 0.0f)) v.Fail(name, "expected a number above 0, got " + v.Written(name));
            };
            positive("agentRadius", agentRadius);
            positive("agentHeight", agentHeight);
            positive("agentSlope", agentSlope);
            positive("agentClimb", agentClimb);
            positive("voxelSize", voxelSize);
            positive("minRegionArea", minRegionArea);
            if (agentSlope >= 90.0f)
                v.Fail("agentSlope", "expected degrees below 90, got " + v.Written("agentSlope"));
        }
    }

    /// The project's settings of this agent type: the file's entry, the defaults above when the
    /// file or the entry is absent. Throws SerializationError naming the file and member for a
    /// faulty file.
    static NavMeshBuildSettings GetSettingsByID(int agentTypeID);
    static NavMeshBuildSettings FromJson(const Json& j, const std::string& file, int agentTypeID);
};

}  // namespace engine
