/*
 * Checks how navigation agent settings are read from JSON, both from the project's own file and
 * from text given inline. FromJson takes the parsed document, a file name used in error messages
 * and the agent type wanted; it returns that type's settings or throws SerializationError.
 * GetSettingsByID is checked here against the project's values for type 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/reflect/SerializationError.h"

using engine::Json;
using engine::NavMeshBuildSettings;

TEST(NavMeshBuildSettings, TheProjectFileGivesAgentTypeZeroAndUnknownTypesTheDefaults) {
    NavMeshBuildSettings zero = NavMeshBuildSettings::GetSettingsByID(0);
    EXPECT_FLOAT_EQ(zero.agentRadius, 0.5f);
    EXPECT_FLOAT_EQ(zero.agentHeight, 2.0f);
    // The file describes type 0 alone, while type 3 is asked for. The result must carry the
    // requested ID, and the radius 1.5 of type 0 must not leak into it.
    NavMeshBuildSettings other = NavMeshBuildSettings::FromJson(
        Json::parse(R"({"agentTypes": [{"agentTypeID": 0, "agentRadius": 1.5}]})"), "Navigation.json", 3);
    EXPECT_EQ(other.agentTypeID, 3);
    EXPECT_FLOAT_EQ(other.agentRadius, NavMeshBuildSettings{}.agentRadius);
}

TEST(NavMeshBuildSettings, AFaultyFileNamesTheFileAndTheMember) {
    struct Case {
        const char* json;
        const char* member;
    };
    // Radius 0 and slope 90 show that these limits themselves are refused. A misspelt key is an
    // error, not a silent fallback to the default. An ID of 0.5 must not be cut down to 0, which
    // is the very type requested below.
    const Case cases[] = {
        {R"({"agentTypes": [{"agentTypeID": 0, "agentRadius": 0}]})", "agentTypes[0].agentRadius"},
        {R"({"agentTypes": [{"agentTypeID": 0, "agentSlope": 90}]})", "agentTypes[0].agentSlope"},
        {R"({"agentTypes": [{"agentTypeID": 0, "agentRadius": "wide"}]})", "agentTypes[0].agentRadius"},
        {R"({"agentTypes": [{"agentTypeID": 0, "agentRadious": 1}]})", "agentTypes[0].agentRadious"},
        {R"({"agentTypes": [{"agentTypeID": 0.5}]})", "agentTypes[0].agentTypeID"},
        {R"({"agents": []})", "agents"},
        {R"({"notes": 5, "agentTypes": []})", "notes"},
        // positive as written, zero as a float
        {R"({"agentTypes": [{"agentTypeID": 0, "voxelSize": 1e-50}]})", "agentTypes[0].voxelSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            NavMeshBuildSettings::FromJson(Json::parse(c.json), "Navigation.json", 0);
            // Reached when FromJson returns normally; it records the failure and lets the loop go
            // on to the remaining cases.
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerializationError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Navigation.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.member), std::string::npos) << what;
        }
    }
}
