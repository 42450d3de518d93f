/*
 * Checks which physics layers collide, from the settings file down to bodies landing on or falling
 * through a floor. PhysicsSettings turns ignored layer pairs into a symmetric matrix, the physics
 * world applies it while stepping, and Physics lets callers query or change a pair at run time.
 * The tests compare the matrix with simulated results, then feed faulty JSON and files to the
 * loader. Direct loading throws SerializationError, whereas the world logs the error and goes on
 * with default settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "support/TempDir.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using test::PhysicsScene;

// Layer indices as the project's settings use them; the expectations below depend on the shipped
// Physics.json and layer names, so a change there must be matched here.
constexpr int kDefault = 0, kCharacter = 8, kGround = 9, kPart = 10, kBorder = 11, kInvisible = 12,
              kIgnoreAll = 13;

/// Drops a box on `moving` onto a static slab on `resting`; true when it ends up lying on the slab.
bool Lands(int resting, int moving) {
    // A new Engine for each call gives an empty world, so no body from an earlier case can hold up
    // the box.
    Engine eng;
    // The slab is 1 high and centred at -0.5, so its top lies at y = 0. The box starts with its
    // centre at 1, half a unit clear of the slab, and comes to rest with its centre at 0.5.
    PhysicsScene::StaticBox("Slab", {0, -0.5f, 0}, {10, 1, 10}, resting);
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 1, 0}, {1, 1, 1}, moving);
    PhysicsScene::Steps(60);
    // The margin of 0.1 below the resting height allows for small solver penetration; a box that
    // went through is far lower by now.
    return box->position().y > 0.4f;
}

TEST(LayerCollision, TheArenaMatrixDecidesWhichLayersMeet) {
    struct Case {
        int a, b;
        bool collide;
    };
    // Each pair is listed once, because the loop tests it in both orders.
    const Case cases[] = {
        {kCharacter, kCharacter, true},  {kCharacter, kGround, true},
        {kCharacter, kPart, true},       {kCharacter, kBorder, true},
        {kPart, kGround, true},          {kPart, kPart, true},
        {kPart, kBorder, true},          {kInvisible, kGround, true},
        {kInvisible, kBorder, true},     {kInvisible, kCharacter, false},
        {kInvisible, kInvisible, false}, {kInvisible, kPart, false},
        {kDefault, kDefault, true},      {kDefault, kInvisible, true},
        {kDefault, kCharacter, true},    {kIgnoreAll, kGround, false},
        {kIgnoreAll, kDefault, false},   {kIgnoreAll, kIgnoreAll, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        {
            // The inner scope ends this Engine before Lands creates its own.
            Engine eng;
            EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.a, c.b), !c.collide);
            EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.b, c.a), !c.collide);
        }
        // Swapping the arguments also swaps which layer is on the static slab and which on the
        // falling box, so the result must not depend on the role of either.
        EXPECT_EQ(Lands(c.a, c.b), c.collide);
        EXPECT_EQ(Lands(c.b, c.a), c.collide);
    }
    Engine eng;
    // Layer 13 must ignore all 32 layers, including itself and those without a case above; layer 0
    // must ignore nothing but layer 13.
    for (int layer = 0; layer < 32; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kIgnoreAll, layer));
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(kDefault, layer), layer == kIgnoreAll);
    }
}

TEST(LayerCollision, ALayerChangeAtRunTimeTakesEffectOnTheNextStep) {
    Engine eng;
    PhysicsScene::Floor(kGround);
    Rigidbody* part = PhysicsScene::DynamicBox("Part", {0, 0.5f, 0}, {1, 1, 1}, kPart);
    PhysicsScene::Steps(20);
    ASSERT_NEAR(part->position().y, 0.5f, 0.02f);

    // The part is already at rest on the floor, so the change has to end an existing contact, not
    // just prevent a new one.
    part->gameObject()->set_layer(kIgnoreAll);
    Collider* found[2];
    // queries see the new layer at once
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(part->position(), 0.5f, found, 2, 1 << kPart), 0);
    PhysicsScene::Steps(20);
    // Below 0 the centre has passed the floor's surface, which a part still held up at 0.5 could
    // not do.
    EXPECT_LT(part->position().y, 0.0f);

    part->gameObject()->set_layer(kPart);
    // The part has sunk into or below the floor, so it is lifted clear before it can land again.
    part->transform()->set_position({0, 2, 0});
    PhysicsScene::Steps(100);
    EXPECT_NEAR(part->position().y, 0.5f, 0.02f);
}

TEST(LayerCollision, IgnoreLayerCollisionChangesThePairForBothOrders) {
    Engine eng;
    PhysicsScene::Floor(kGround);
    Rigidbody* part = PhysicsScene::DynamicBox("Part", {0, 0.5f, 0}, {1, 1, 1}, kPart);
    PhysicsScene::Steps(20);
    // Set as ground and part but read back as part and ground, then restored below in the opposite
    // order, so both writing and reading are shown to be symmetric.
    Physics::IgnoreLayerCollision(kGround, kPart, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPart, kGround));
    PhysicsScene::Steps(20);
    EXPECT_LT(part->position().y, 0.0f);

    Physics::IgnoreLayerCollision(kPart, kGround, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGround, kPart));
    part->transform()->set_position({0, 2, 0});
    PhysicsScene::Steps(100);
    EXPECT_NEAR(part->position().y, 0.5f, 0.02f);
}

TEST(LayerCollision, SettingsReadPairsAndWildcardsAndRejectFaultyFiles) {
    Engine eng;  // the project's layer names
    // The three pairs cover the accepted forms: two numbers, a number with the wildcard, and two
    // layer names, which resolve to 10 and 12.
    Json j = Json::parse(R"({"notes": ["why"], "gravity": [0, -5, 0], "queriesHitTriggers": false,
                            "ignoredLayerPairs": [[3, 4], [7, "*"], ["Part", "CharacterInvisible"]]})");
    PhysicsSettings s = PhysicsSettings::FromJson(j, "Physics.json");
    EXPECT_FLOAT_EQ(s.gravity.y, -5.0f);
    EXPECT_FALSE(s.queriesHitTriggers);
    EXPECT_FALSE(s.layerCollisionMatrix.Collides(4, 3));
    // Ignoring 3 with 4 leaves 3 with itself untouched; the same holds for Part below.
    EXPECT_TRUE(s.layerCollisionMatrix.Collides(3, 3));
    EXPECT_FALSE(s.layerCollisionMatrix.Collides(kInvisible, kPart));
    EXPECT_TRUE(s.layerCollisionMatrix.Collides(kPart, kPart));
    // The wildcard covers every layer, so 7 does not even collide with itself.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_FALSE(s.layerCollisionMatrix.Collides(layer, 7));

    struct Bad {
        const char* json;
        const char* mentions;
    };
    // The value 4294967304 is 2^32 + 8, which would pass as layer 8 if it were narrowed to 32 bits
    // before the range check. In the case with two pairs the first is valid, so the message must
    // carry index 1, not 0.
    const Bad bad[] = {
        {R"({"ignoredLayerPairs": [[3, 40]]})", "ignoredLayerPairs[0]"},
        {R"({"ignoredLayerPairs": [[-1, 3]]})", "ignoredLayerPairs[0]"},
        {R"({"ignoredLayerPairs": [[4294967304, 3]]})", "ignoredLayerPairs[0]"},
        {R"({"ignoredLayerPairs": [[3.5, 4]]})", "ignoredLayerPairs[0]"},
        {R"({"ignoredLayerPairs": [[3]]})", "ignoredLayerPairs[0]"},
        {R"({"ignoredLayerPairs": [[8, 12], [3, 4, 5]]})", "ignoredLayerPairs[1]"},
        {R"({"ignoredLayerPairs": [["Prat", 3]]})", "\"Prat\""},
        {R"({"ignoredLayerPairs": [[true, 3]]})", "ignoredLayerPairs[0]"},
        {R"({"ignoredLayerPairs": {"8": 12}})", "ignoredLayerPairs"},
        {R"({"gravity": [0, "down", 0]})", "gravity"},
        {R"({"gravity": [0, -9.81]})", "gravity"},
        {R"({"queriesHitTriggers": "yes"})", "queriesHitTriggers"},
        {R"({"notes": ["fine", 5]})", "notes[1]"},
        {R"({"notes": {"a": "b"}})", "notes"},
        {R"({"layerMatrix": []})", "layerMatrix"},
        {R"([])", "expected an object"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            PhysicsSettings::FromJson(Json::parse(b.json), "Physics.json");
            ADD_FAILURE() << "accepted";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find("Physics.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(LayerCollision, LoadFileChecksTheGivenFileAndTheShippedOneIsClean) {
    Engine eng;
    PhysicsSettings shipped =
        PhysicsSettings::LoadFile(Resources::root() / "ProjectSettings/Physics.json");
    EXPECT_FALSE(shipped.layerCollisionMatrix.Collides(kInvisible, kCharacter));
    EXPECT_TRUE(shipped.layerCollisionMatrix.Collides(kInvisible, kGround));
    EXPECT_FALSE(shipped.layerCollisionMatrix.Collides(kIgnoreAll, kDefault));

    testsupport::TempDir folder;
    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is returned for loading.
    auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::path file = folder.path() / name;
        std::ofstream(file) << text;
        return file;
    };
    // A name and a number may be mixed in one pair: this one joins layers 10 and 8.
    std::filesystem::path good = write("good.json", R"({"ignoredLayerPairs": [["Part", 8]]})");
    EXPECT_FALSE(PhysicsSettings::LoadFile(good).layerCollisionMatrix.Collides(kCharacter, kPart));

    struct Bad {
        std::filesystem::path file;
        const char* mentions;
    };
    // The last two entries are not written as files: one path does not exist and the other is the
    // folder itself, and each needs its own message.
    const Bad bad[] = {
        {write("truncated.json", R"({"ignoredLayerPairs": [[8, 12])"), "not valid JSON"},
        {write("empty.json", ""), "not valid JSON"},
        {write("unknown.json", R"({"gravity": [0, -9.81, 0], "gravityScale": 2})"),
         "field 'gravityScale': unknown member"},
        {folder.path() / "absent.json", "cannot be opened"},
        {folder.path(), "folder"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.file.string());
        try {
            PhysicsSettings::LoadFile(b.file);
            ADD_FAILURE() << "accepted";
        } catch (const SerializationError& e) {
            // Searching backwards from position 0 can match only at the start, so the message must
            // begin with the full path followed by a colon.
            EXPECT_EQ(std::string(e.what()).rfind(b.file.string() + ": ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(LayerCollision, AFaultySettingsFileIsReportedAndTheDefaultsApply) {
    // Declared before the Engine, and so destroyed after it, which keeps the assets folder in
    // place for as long as the Engine lives.
    testsupport::TempDir assets;
    std::filesystem::create_directories(assets.path() / "ProjectSettings");
    std::ofstream(assets.path() / "ProjectSettings/Physics.json")
        << R"({"ignoredLayerPairs": [[8, 99]]})";
    EngineOptions options;
    options.assetsRoot = assets.path();
    Engine eng(options);
    std::vector<std::string> errors;
    // Subscribing has to come before the first Physics call, since the file is read there and not
    // when the Engine is constructed.
    int id = Log::Subscribe([&](LogType type, const std::string& message) {
        if (type == LogType::Error) errors.push_back(message);
    });
    Log::SetStderrEnabled(false);
    // The shipped settings ignore 8 with 12, so a pair that collides here shows that the defaults
    // are in force.
    EXPECT_FALSE(
        Physics::GetIgnoreLayerCollision(8, 12));  // creates the world, which reads the file
    Log::SetStderrEnabled(true);
    // The callback holds a reference to errors, which is destroyed before the Engine; left
    // subscribed, it would write to a dead vector if anything were logged during shutdown.
    Log::Unsubscribe(id);
    // Exactly one line is expected: the fault must be reported, and not repeated.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Physics.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ignoredLayerPairs[0]"), std::string::npos) << errors[0];
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
}

}  // namespace
}  // namespace engine
