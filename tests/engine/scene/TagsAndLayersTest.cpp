/*
 * Checks how the project's tags and layer names are read from JSON, through an Engine's asset root
 * and directly from text. The first test compares a project that has the settings file with one
 * that lacks it and so gets the built-in tags. The second feeds faulty texts to FromText and
 * expects a SerializationError that starts with the file's path and points at the faulty member.
 */
#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "engine/Engine.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/TagsAndLayers.h"

namespace engine::test {
namespace {

TEST(TagsAndLayers, ReadsTheProjectListAndFallsBackToTheDefaultTags) {
    {
        // The block ends the first engine before the second one is built, so the two projects do
        // not overlap.
        AssetFolder assets;
        // The notes member is accepted beside the real settings. Layer keys are numbers written as
        // strings, and 31 is the highest index tried here that is valid.
        assets.Write("ProjectSettings/TagsAndLayers.json",
                     R"({"notes": ["why"], "tags": ["Part"], "layers": {"3": "Three", "31": "Last"}})");
        EngineOptions options;
        options.assetsRoot = assets.path();
        Engine engine(options);
        auto list = TagsAndLayers::Project();
        EXPECT_TRUE(list->HasTag("Part"));
        EXPECT_TRUE(list->HasTag("Untagged")) << "every object's default tag is always allowed";
        EXPECT_FALSE(list->HasTag("Player")) << "only the listed tags";
        // Tags are compared with case, so "part" is not "Part".
        EXPECT_FALSE(list->HasTag("part"));
        // Layer 0 keeps its built-in name because the file does not set it.
        EXPECT_EQ(list->layers[0], "Default");
        EXPECT_EQ(list->layers[3], "Three");
        EXPECT_EQ(list->layers[31], "Last");
        EXPECT_EQ(TagsAndLayers::ProjectFile(), assets.path() / "ProjectSettings/TagsAndLayers.json");
    }
    AssetFolder empty;
    // std::filesystem::remove returns false for a file that is not there, so this works whether or
    // not AssetFolder wrote one.
    std::filesystem::remove(empty.path() / "ProjectSettings/TagsAndLayers.json");
    EngineOptions options;
    options.assetsRoot = empty.path();
    Engine engine(options);
    // An empty path is the sign that the project has no settings file.
    EXPECT_TRUE(TagsAndLayers::ProjectFile().empty());
    EXPECT_TRUE(TagsAndLayers::Project()->HasTag("MainCamera"));
    EXPECT_FALSE(TagsAndLayers::Project()->HasTag("Part"));
}

TEST(TagsAndLayers, AFaultyFileNamesTheFileAndMember) {
    struct Case {
        const char* text;
        const char* mention;
    };
    // The bounds are probed from both sides with 32 and -1. A repeated layer name is reported at
    // the later entry and mentions the earlier one, as in "also layer 8". Cut-off JSON has no
    // member to name, so just the file is expected.
    const Case cases[] = {
        {R"({"tags": ["A",)", "TagsAndLayers.json"},
        {R"([])", "expected an object"},
        {R"({"tags": "Player"})", "field 'tags'"},
        {R"({"tags": ["A", 3]})", "field 'tags[1]'"},
        {R"({"tags": ["A", ""]})", "field 'tags[1]'"},
        {R"({"tags": ["A", "A"]})", "'A' is listed twice"},
        {R"({"layers": ["Default"]})", "field 'layers'"},
        {R"({"layers": {"32": "Far"}})", "field 'layers.32'"},
        {R"({"layers": {"x": "Far"}})", "field 'layers.x'"},
        {R"({"layers": {"-1": "Far"}})", "field 'layers.-1'"},
        {R"({"layers": {"8": 8}})", "field 'layers.8'"},
        {R"({"layers": {"8": "Same", "9": "Same"}})", "also layer 8"},
        {R"({"tgas": []})", "field 'tgas': unknown member"},
        {R"({"notes": ["why", 5]})", "field 'notes[1]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The content is the first argument; the path is what the message must begin with.
            TagsAndLayers::FromText(c.text, "ProjectSettings/TagsAndLayers.json");
            // ADD_FAILURE does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const SerializationError& e) {
            std::string message = e.what();
            // rfind with position 0 can match at the very start alone, so a result of 0 means the
            // message begins with the path.
            EXPECT_EQ(message.rfind("ProjectSettings/TagsAndLayers.json", 0), 0u) << message;
            EXPECT_NE(message.find(c.mention), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace engine::test
