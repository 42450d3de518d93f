/*
 * Checks what a mesh renderer reports and how it loads, without drawing a frame. The bounds tests
 * build objects in code, set transforms and compare the world box with hand-worked numbers. The
 * loading tests go through JSON instead: material files found by Resources under its current root,
 * and component templates built by SceneLoader. Good input is checked field by field, and faulty
 * input by the text of its error, which has to lead a reader to the file or field at fault. The
 * asset root is shared by the whole process, so tests that move it depend on the fixture to put it
 * back.
 */
#include <gtest/gtest.h>

#include "../ComponentLoadError.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/SerializationError.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Compares component by component with a tolerance of 1e-4, since rotated boxes carry rounding
// from sine and cosine. The trace adds which property was compared to a failure that would
// otherwise show just numbers.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Sets a parent and a child transform per row, then expects the axis-aligned box round the turned
// mesh. The parent is left at identity in the rows that test the child's own transform alone.
TEST(RendererBounds, WorldBoxEnclosesTheMeshUnderTheWholeTransformChain) {
    struct Case {
        const char* label;
        PrimitiveType mesh;
        Vector3 parentPosition, parentEuler, parentScale;
        Vector3 position, euler, scale;
        Vector3 center, size;
    };
    const Vector3 o = Vector3::zero(), one = Vector3::one();
    // A unit cube turned 45 degrees spans cos 45 + sin 45 = 1.4142 along x and z, while its height
    // stays 1.
    const float r2 = std::sqrt(2.0f);
    // Expected sizes start from the unscaled meshes: cube 1x1x1, capsule and cylinder 1x2x1, plane
    // 10x0x10. In the last row the parent doubles the offset (1, 0, 0) and its quarter turn sends
    // +x to -z, so the centre is (10, 0, 0) + (0, 0, -2). The cylinder becomes 1x2x3 by its own
    // scale, 2x4x6 by the parent's, and the turn swaps x and z to give 6x4x2.
    const Case cases[] = {
        {"unit cube", PrimitiveType::Cube, o, o, one, o, o, one, o, {1, 1, 1}},
        {"moved and scaled cube",
         PrimitiveType::Cube,
         o,
         o,
         one,
         {1, 2, 3},
         o,
         {2, 3, 4},
         {1, 2, 3},
         {2, 3, 4}},
        {"cube turned 45 about y",
         PrimitiveType::Cube,
         o,
         o,
         one,
         o,
         {0, 45, 0},
         one,
         o,
         {r2, 1, r2}},
        {"capsule lying on its side",
         PrimitiveType::Capsule,
         o,
         o,
         one,
         {0, 0.5f, 0},
         {0, 0, 90},
         one,
         {0, 0.5f, 0},
         {2, 1, 1}},
        {"flat plane scaled", PrimitiveType::Plane, o, o, one, o, o, {0.5f, 1, 2}, o, {5, 0, 20}},
        {"quad stood up about x", PrimitiveType::Quad, o, o, one, o, {90, 0, 0}, one, o, {1, 0, 1}},
        {"negative scale", PrimitiveType::Cube, o, o, one, o, o, {-2, 1, 1}, o, {2, 1, 1}},
        // the parent's rotation turns the child's offset and its stretched axis
        {"child of a turned, scaled parent",
         PrimitiveType::Cylinder,
         {10, 0, 0},
         {0, 90, 0},
         {2, 2, 2},
         {1, 0, 0},
         o,
         {1, 1, 3},
         {10, 0, -2},
         {6, 4, 2}},
    };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->set_localPosition(c.parentPosition);
        parent->transform()->set_localEulerAngles(c.parentEuler);
        parent->transform()->set_localScale(c.parentScale);
        GameObject* go = GameObject::Create("Visual", parent->transform());
        go->transform()->set_localPosition(c.position);
        go->transform()->set_localEulerAngles(c.euler);
        go->transform()->set_localScale(c.scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh.primitive = c.mesh;
        // Read straight after the setters, with no frame run in between, so the box has to reflect
        // the transforms as they stand now.
        Bounds b = r->bounds();
        ExpectNear(b.center, c.center, "center");
        ExpectNear(b.size(), c.size, "size");
        Object::DestroyImmediate(parent);
    }
}

// The sphere has radius 0.5, so at height 5 its lowest corner is at y = 4.5; scaled by 4 the
// radius is 2 and the top reaches y = 7. Asking the same renderer twice catches a box kept from
// the first call.
TEST(RendererBounds, BoxFollowsTheTransformAfterItMoves) {
    Engine engine;
    auto* r = GameObject::Create("Part")->AddComponent<SkinnedMeshRenderer>();
    r->mesh.primitive = PrimitiveType::Sphere;
    r->transform()->set_position({0, 5, 0});
    ExpectNear(r->bounds().min(), {-0.5f, 4.5f, -0.5f}, "min");
    r->transform()->set_localScale({4, 4, 4});
    ExpectNear(r->bounds().max(), {2, 7, 2}, "max");
}

// Silences stderr logging while a test provokes load errors, then restores both the log and the
// project's asset root. TearDown runs before the members are destroyed, so the root has already
// left folder_ when that goes.
class RenderLoading : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override {
        Log::SetStderrEnabled(true);
        Resources::SetRoot(STACKARENA_ASSETS_DIR);
    }
    /// A private asset folder holding the files written so far.
    void UseAssets(const std::string& relative, const std::string& text) {
        folder_.Write(relative, text);
        Resources::SetRoot(folder_.path());
    }

    testsupport::TempDir folder_;
};

// Does not call UseAssets, so it reads the project's real materials, and an edit to those files
// can fail it. A path with no file gives null here, unlike a malformed file, which throws. The
// last check compares pointers while def is still held.
TEST_F(RenderLoading, ProjectMaterialsLoadByResourcePath) {
    Engine engine;
    auto def = Resources::Load<Material>("Materials/Default");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->shader, "Standard");
    auto die = Resources::Load<Material>("Materials/CharacterDie");
    ASSERT_NE(die, nullptr);
    EXPECT_LT(die->color.a, 1.0f);
    EXPECT_EQ(Resources::Load<Material>("Materials/Nope"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("Materials/Default"), def) << "loaded materials are shared";
}

// Rows reuse one path with new text, so an answer remembered from an earlier row would name the
// wrong field.
TEST_F(RenderLoading, FaultyMaterialFilesNameFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"colour": [1, 0, 0]})", "field 'colour': unknown field"},
        {R"({"color": [1, 0]})", "field 'color'"},
        {R"({"shader": ""})", "field 'shader'"},
        {R"({"emission": "red"})", "field 'emission'"},
        {R"([1, 2])", "expected an object"},
        {"{", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Engine engine;
        UseAssets("Materials/Bad.mat.json", c.text);
        try {
            Resources::Load<Material>("Materials/Bad");
            // Reached when Load returns normally. It records the failure without throwing, so the
            // handler below doesn't see it; an exception of another type leaves the loop and fails
            // the test.
            ADD_FAILURE() << "expected a load error";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.mat.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Bot holds a plain renderer and its child Body a skinned one, so the searches below can tell the
// two types and the two levels apart.
TEST_F(RenderLoading, RenderersReadMeshMaterialAndShadowsFromTemplates) {
    Engine engine;
    Json nodes = Json::parse(R"([{"name": "Bot", "components": [
            {"type": "MeshRenderer", "mesh": "Capsule", "material": "Materials/Default", "receiveShadows": false}],
        "children": [{"name": "Body", "scale": [2, 2, 2], "components": [
            {"type": "SkinnedMeshRenderer", "mesh": "Sphere", "shadowCastingMode": 3}]}]}])");
    GameObject* bot = SceneLoader::Build(nodes, "bot.json", nullptr, true).front();
    auto* mr = bot->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->mesh.primitive, PrimitiveType::Capsule);
    EXPECT_EQ(mr->sharedMaterial, Resources::Load<Material>("Materials/Default"));
    EXPECT_FALSE(mr->receiveShadows);
    // The template leaves this field out, so the component's default has to survive loading.
    EXPECT_EQ(mr->shadowCastingMode, ShadowCastingMode::On);

    auto* skinned = bot->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->gameObject()->name(), "Body") << "a mesh renderer is not a skinned one";
    // Searching by the base class finds both kinds and includes the object the search starts from.
    EXPECT_EQ(bot->GetComponentsInChildren<Renderer>().size(), 2u);
    EXPECT_EQ(skinned->shadowCastingMode, ShadowCastingMode::ShadowsOnly);
    EXPECT_EQ(skinned->sharedMaterial, nullptr);
    ExpectNear(skinned->bounds().size(), {2, 2, 2}, "skinned size");
}

// Wrong names, wrong types and values out of range have to be refused with the component and field
// named. Shadow mode 4 is one past ShadowsOnly, which is 3. The missing material is an error here
// although Resources::Load answers the same path with null.
TEST_F(RenderLoading, FaultyRendererFieldsAreLoadErrors) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "Teapot"})", "MeshRenderer.mesh"},
        {R"({"type": "MeshRenderer", "mesh": 1})", "MeshRenderer.mesh"},
        {R"({"type": "SkinnedMeshRenderer", "shadowCastingMode": 4})",
         "SkinnedMeshRenderer.shadowCastingMode"},
        {R"({"type": "MeshRenderer", "material": "Materials/Nope"})", "MeshRenderer.material"},
        {R"({"type": "ImageEffect", "shader": "Blur"})", "ImageEffect.shader"},
        {R"({"type": "Camera", "depthTextureMode": 8})", "Camera.depthTextureMode"},
        {R"({"type": "LineRenderer", "startWidth": -1})", "LineRenderer.startWidth"},
        {R"({"type": "ParticleSystem", "duration": 0})", "ParticleSystem.duration"},
        {R"({"type": "ParticleSystem", "coneAngle": 200})", "ParticleSystem.coneAngle"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": -1}]})", "ParticleSystem.bursts"},
        {R"({"type": "ParticleSystem", "sparks": 1})", "ParticleSystem.sparks"},
    };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        enginetest::ExpectComponentLoadError(c.component, "x.json", {c.expected});
    }
}

}  // namespace
}  // namespace engine
