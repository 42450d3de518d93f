// The collector alone, over the null device: what a frame holds before anything is drawn.

#include "engine/render/SceneCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Makes a new material on each call. Tests that want shapes to share one keep the pointer and pass
// it again, as with grey below.
std::shared_ptr<Material> Colored(Color c, const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shader = shader;
    return m;
}

// Returns the renderer so that a caller can still change it, such as its shadow mode, before
// anything is collected.
template <class R = MeshRenderer>
R* AddShape(PrimitiveType type, Vector3 position, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(Mesh::Name(type));
    go->transform()->set_position(position);
    R* r = go->template AddComponent<R>();
    r->mesh.primitive = type;
    r->sharedMaterial = std::move(material);
    return r;
}

// The matrix is stored column by column, so the translation sits in elements 12 to 14.
Vector3 PositionOf(const InstanceData& d) { return Vector3(d.model[12], d.model[13], d.model[14]); }

// Provides a world with one camera and a device that needs no graphics context. The camera stands
// at z = -10 and is not turned, so an object at z has depth z + 10. Members are built before SetUp
// runs, and engine_ comes first so that it exists before the camera is created and is destroyed
// after the rest.
class Collecting : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(320, 240);
        white_ = device_->CreateTexture(TextureDesc{});
        GameObject* go = GameObject::Create("Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 0, -10});
        go->AddComponent<Camera>();
    }

    Engine engine_;
    std::unique_ptr<RenderDevice> device_ = RenderDevice::CreateNull();
    TextureHandle white_;
    SceneFrame frame_;
};

// Mixes shadow modes, blended materials and near and far avatars in one frame, then checks how
// they are sorted into the opaque, transparent and batch lists.
TEST_F(Collecting, WorldItemsAreBatchedCastersFirstAndBlendedOnesFarFirst) {
    const auto grey = Colored(Color(0.5f, 0.5f, 0.5f));
    AddShape(PrimitiveType::Cube, {1, 0, 0}, grey)->shadowCastingMode = ShadowCastingMode::Off;
    AddShape(PrimitiveType::Cube, {2, 0, 0}, grey);
    AddShape(PrimitiveType::Cube, {3, 0, 0}, grey)->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    AddShape(PrimitiveType::Sphere, {0, 0, 0}, Colored(Color(0, 0, 1, 0.5f), "Transparent"));
    AddShape(PrimitiveType::Sphere, {0, 0, 20}, Colored(Color(0, 0, 1, 0.5f), "Transparent"));
    AddShape<SkinnedMeshRenderer>(PrimitiveType::Capsule, {-2, 0, 0}, grey);  // near: full body, eyes
    AddShape<SkinnedMeshRenderer>(PrimitiveType::Capsule, {0, 0, 30}, grey);  // far: coarse, no eyes

    MaterialCache materials(*device_, white_, true, true);
    SceneCollector collector(materials);
    // The views are collected before the world because far-first order and the choice of a coarse
    // body both depend on where the camera is.
    collector.CollectViews(320, 240, frame_);
    collector.CollectWorld(frame_);

    // Counts renderers, not drawn items: three cubes, two spheres and two capsules make 7, though
    // the near avatar adds a body and four eye parts.
    EXPECT_EQ(frame_.renderers, 7);
    ASSERT_EQ(frame_.transparent.size(), 2u);
    // The spheres lie 10 and 30 units from the camera and were added near one first, so creation
    // order would fail here.
    EXPECT_EQ(PositionOf(frame_.transparent[0].instance).z, 20.0f) << "the far one is drawn first";
    EXPECT_EQ(frame_.instances.size(), frame_.opaque.size() + 2) << "blended instances follow the batches'";

    // Each comparison adds 0 or 1. The blended spheres can't be mistaken for eyes, as they are
    // held in the transparent list.
    int eyes = 0, coarse = 0, full = 0;
    for (const SceneFrame::Item& item : frame_.opaque) {
        eyes += item.geometry == SceneFrame::kLowSphere;
        coarse += item.geometry == SceneFrame::kLowCapsule;
        full += item.geometry == static_cast<int>(PrimitiveType::Capsule);
    }
    EXPECT_EQ(eyes, 4) << "two eyes with pupils on the near avatar only";
    EXPECT_EQ(coarse, 1);
    EXPECT_EQ(full, 1);

    // All three cubes share grey, yet the shadow-only one needs a batch of its own. The loop keeps
    // the last match of each kind, so the counts below also fail if the two visible cubes were
    // split.
    const SceneFrame::Batch* cubes = nullptr;
    const SceneFrame::Batch* shadowOnly = nullptr;
    for (const SceneFrame::Batch& b : frame_.batches) {
        if (b.geometry != static_cast<int>(PrimitiveType::Cube)) continue;
        (b.shader == MaterialLook::ShadowOnly ? shadowOnly : cubes) = &b;
    }
    ASSERT_NE(cubes, nullptr);
    EXPECT_EQ(cubes->count, 2);
    EXPECT_EQ(cubes->casters, 1);
    // The cube at x = 1 was created first but casts nothing, so the one at x = 2 has to be moved
    // ahead of it. The casters of a batch are then the unbroken range of `casters` instances
    // starting at `first`.
    EXPECT_EQ(PositionOf(frame_.instances[cubes->first]).x, 2.0f) << "the caster leads its batch";
    ASSERT_NE(shadowOnly, nullptr);
    EXPECT_EQ(shadowOnly->count, 1);
    // Alpha is zero although grey itself is opaque.
    EXPECT_EQ(frame_.instances[shadowOnly->first].color[3], 0.0f);
    // the batches tile the opaque instances in order
    int next = 0;
    for (const SceneFrame::Batch& b : frame_.batches) {
        EXPECT_EQ(b.first, next);
        next += b.count;
    }
    // Together with the running check above, this leaves no opaque instance outside a batch and
    // none in two.
    EXPECT_EQ(next, static_cast<int>(frame_.opaque.size()));
}

// With the camera at z = -10, the depths are 5 for near, -2 for behind and 25 for far. The fourth
// label is in view at depth 10 but has no text, so it is dropped as well and two remain.
TEST_F(Collecting, LabelsBehindTheCameraAreLeftOutAndTheRestComeFarFirst) {
    const struct {
        const char* text;
        Vector3 position;
    } labels[] = {{"near", {0, 0, -5}}, {"behind", {0, 0, -12}}, {"far", {0, 0, 15}}, {"", {0, 0, 0}}};
    for (const auto& l : labels) {
        GameObject* go = GameObject::Create(std::string("Label ") + l.text);
        go->transform()->set_position(l.position);
        go->AddComponent<TextMesh>()->set_text(l.text);
    }
    MaterialCache materials(*device_, white_, true, true);
    SceneCollector collector(materials);
    collector.CollectViews(320, 240, frame_);
    collector.CollectLabels(frame_);
    ASSERT_EQ(frame_.labels.size(), 2u);
    EXPECT_EQ(frame_.labels[0].text, "far");
    EXPECT_EQ(frame_.labels[1].text, "near");
    EXPECT_GT(frame_.labels[1].pixels, frame_.labels[0].pixels) << "a nearer label is larger";
}

// Samples both sides of the fade, its two ends and a point between them. The expected order needs
// kLabelFadeStart to lie between 5 and 40 and kLabelFadeEnd between 40 and 200.
TEST_F(Collecting, LabelsFadeWithDistanceDownToAFloor) {
    // the camera stands at z = -10 looking along +z
    const float depths[] = {5, SceneCollector::kLabelFadeStart, 40, SceneCollector::kLabelFadeEnd, 200};
    for (float depth : depths) {
        GameObject* go = GameObject::Create("Label");
        go->transform()->set_position({0, 0, depth - 10});
        auto* mesh = go->AddComponent<TextMesh>();
        mesh->set_text(std::to_string(static_cast<int>(depth)));
        mesh->color = Color(1, 1, 1, 0.8f);
    }
    MaterialCache materials(*device_, white_, true, true);
    SceneCollector collector(materials);
    collector.CollectViews(320, 240, frame_);
    collector.CollectLabels(frame_);
    ASSERT_EQ(frame_.labels.size(), 5u);
    // The fade multiplies the label's own alpha of 0.8 instead of replacing it. Labels 0 and 1 are
    // those at 200 and at the fade's end, and share this value because the alpha stops falling
    // there.
    const float far = 0.8f * SceneCollector::kLabelFarAlpha;
    // far first
    EXPECT_NEAR(frame_.labels[0].color.a, far, 1e-4f);
    EXPECT_NEAR(frame_.labels[1].color.a, far, 1e-4f);
    // Strict on both sides: the label at depth 40 must be partly faded, so a sudden switch at
    // either end would fail.
    EXPECT_GT(frame_.labels[2].color.a, far);
    EXPECT_LT(frame_.labels[2].color.a, 0.8f);
    EXPECT_NEAR(frame_.labels[3].color.a, 0.8f, 1e-4f);
    EXPECT_NEAR(frame_.labels[4].color.a, 0.8f, 1e-4f);
}

}  // namespace
}  // namespace engine
