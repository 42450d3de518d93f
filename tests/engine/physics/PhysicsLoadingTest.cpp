/*
 * Checks how 3D physics components come out of JSON, both when the data is good and when it must
 * be refused. Valid nodes go through SceneLoader::Build and the components are read back through
 * their getters, while faulty ones must raise an error that names the component and the field.
 * Prefabs take a longer path: files are written to a temporary asset folder, loaded through
 * Resources and turned into objects by Instantiate. An Engine is made before objects are built or
 * loaded, so that they land in a world of its own.
 */
#include <gtest/gtest.h>

#include "../ComponentLoadError.h"

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TempDir.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

TEST(PhysicsLoading, ComponentFieldsAreReadFromSceneFiles) {
    Engine eng;
    Json nodes = Json::parse(R"([
      {"name": "Character", "layer": 8, "components": [
        {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 1, "useGravity": false,
         "isKinematic": true, "detectCollisions": false, "freezeRotation": true, "constraints": 2,
         "collisionDetectionMode": 1},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.8, "direction": 2,
         "isTrigger": true, "material": {"friction": 0.1, "bounciness": 0.5, "frictionCombine": 2}}]},
      {"name": "Part", "components": [
        {"type": "BoxCollider", "size": [0.5, 0.25, 1], "center": [0, 0.125, 0]},
        {"type": "SphereCollider", "radius": 0.75}]},
      {"name": "Ghost", "components": [{"type": "BoxCollider", "enabled": false}]}
    ])");
    auto roots = SceneLoader::Build(nodes, "inline.scene", nullptr, true);
    ASSERT_EQ(roots.size(), 3u);
    // Bodies are counted per object, not per collider or Rigidbody: Character gives one, and Part
    // gives one although it has two colliders and no Rigidbody.
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2);  // the disabled collider stays out
    auto* rb = roots[0]->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 1.0f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->detectCollisions());
    EXPECT_TRUE(rb->freezeRotation());
    // Two fields feed one set of flags: the value 2 in the file gives FreezePositionX and
    // "freezeRotation": true adds FreezeRotation. Neither field may wipe out what the other has
    // set.
    EXPECT_EQ(rb->constraints(),
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    auto* capsule = roots[0]->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_FLOAT_EQ(capsule->center().y, 1.0f);
    ASSERT_NE(capsule->material(), nullptr);
    EXPECT_FLOAT_EQ(capsule->material()->friction, 0.1f);
    EXPECT_FLOAT_EQ(capsule->material()->bounciness, 0.5f);
    EXPECT_EQ(capsule->material()->frictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_EQ(capsule->attachedRigidbody(), rb);
    auto* box = roots[1]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size().y, 0.25f);
    // Part has no Rigidbody, so null is the expected answer here and not a failed lookup.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(roots[1]->GetComponent<SphereCollider>()->radius(), 0.75f);
}

TEST(PhysicsLoading, FaultyFieldsAreRejectedNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
    };
    // The faults are numbers out of range, field names the component does not know (grip, weight)
    // and a material path with no file behind it. Mass 0 is refused like -2, so a mass must be
    // above zero; direction 3 is refused while 2 loads in the test above. A fault inside a nested
    // object is reported with its whole path, as in BoxCollider.material.bounciness.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "BoxCollider.size"},
        {R"({"type": "Rigidbody", "mass": 0})", "Rigidbody.mass"},
        {R"({"type": "Rigidbody", "mass": -2})", "Rigidbody.mass"},
        {R"({"type": "Rigidbody", "drag": -1})", "Rigidbody.drag"},
        {R"({"type": "SphereCollider", "radius": -0.5})", "SphereCollider.radius"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "CapsuleCollider.direction"},
        {R"({"type": "CapsuleCollider", "height": -2})", "CapsuleCollider.height"},
        {R"({"type": "BoxCollider", "material": {"bounciness": 2}})",
         "BoxCollider.material.bounciness"},
        {R"({"type": "BoxCollider", "material": {"grip": 1}})", "BoxCollider.material.grip"},
        {R"({"type": "BoxCollider", "material": "Materials/NoSuchMaterial"})",
         "BoxCollider.material"},
        {R"({"type": "Rigidbody", "weight": 1})", "Rigidbody.weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Engine eng;
        // A refused component must not leave a half-built object behind, so the count is taken
        // before the load and has to be the same after it.
        size_t before = eng.world().objectCount();
        enginetest::ExpectComponentLoadError(c.component, "broken.scene", {"broken.scene", "X", c.field});
        EXPECT_EQ(eng.world().objectCount(), before);
    }
}

// The parent folders come first because ofstream does not create them. The stream is a temporary,
// so it is flushed and closed at the end of its statement and the text is on disk when the
// function returns.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(PhysicsLoading, TemplatesWithFaultyPhysicsAreRejectedAndMaterialsLoadByPath) {
    // Declared before the engine and so destroyed after it, which keeps the folder object alive
    // for as long as the engine may read from it.
    testsupport::TempDir assets;
    WriteFile(assets.path() / "Materials/Ice.physicMaterial.json",
              R"({"friction": 0.02, "bounceCombine": 3})");
    WriteFile(assets.path() / "Prefabs/Good.prefab.json",
              R"({"root": {"name": "Good", "components": [
        {"type": "BoxCollider", "material": "Materials/Ice"}, {"type": "Rigidbody", "mass": 3}]}})");
    WriteFile(assets.path() / "Prefabs/Heavy.prefab.json",
              R"({"root": {"name": "Heavy", "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": -3}]}})");
    // The bad size sits on a child and only in its third number, so the check has to reach below
    // the root and look at each axis.
    WriteFile(assets.path() / "Prefabs/Flat.prefab.json", R"({"root": {"name": "Flat", "children": [
        {"name": "Shape", "components": [{"type": "BoxCollider", "size": [1, 1, -0.1]}]}]}})");
    EngineOptions options;
    options.assetsRoot = assets.path();
    Engine eng(options);

    // Asset paths are relative to assetsRoot and leave out the ending: "Prefabs/Good" finds
    // Prefabs/Good.prefab.json.
    auto good = Resources::Load<Prefab>("Prefabs/Good");
    ASSERT_NE(good, nullptr);
    GameObject* go = Instantiate(*good);
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box->material(), nullptr);
    EXPECT_FLOAT_EQ(box->material()->friction, 0.02f);
    EXPECT_EQ(box->material()->bounceCombine, PhysicMaterialCombine::Maximum);
    // Compares pointers, not contents: the prefab's collider and a direct load must share one
    // material object.
    EXPECT_EQ(box->material(), Resources::Load<PhysicMaterial>("Materials/Ice"));
    EXPECT_FLOAT_EQ(go->GetComponent<Rigidbody>()->mass(), 3.0f);

    struct Bad {
        const char* path;
        const char* field;
    };
    for (const Bad& b :
         {Bad{"Prefabs/Heavy", "Rigidbody.mass"}, Bad{"Prefabs/Flat", "BoxCollider.size"}}) {
        SCOPED_TRACE(b.path);
        // The error may come from the load or from Instantiate; either is accepted. A null prefab
        // skips Instantiate and reaches ADD_FAILURE, so a quiet failure to load does not pass for
        // a rejection.
        try {
            auto prefab = Resources::Load<Prefab>(b.path);
            if (prefab) Instantiate(*prefab);
            ADD_FAILURE() << "accepted";
        } catch (const SerializationError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(b.path), std::string::npos) << message;
            EXPECT_NE(message.find(b.field), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace engine
