// Material parameters: texture offsets and named floats, the shared material that every holder
// sees change against the renderer's own copy, and the main texture's offset reaching the draw.
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/MaterialCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCollector.h"

namespace engine {
namespace {

// Follows material values from the setter to the batch that draws them. The first test works on a
// bare Material, the second on renderers that hold one material together, and the third runs a
// SceneCollector over the null device and reads the batches. They share one rule: sharedMaterial
// is the common object, while material() swaps in a copy that belongs to that renderer alone.
TEST(MaterialParameters, OffsetsAndFloatsByNameReadZeroUntilSet) {
    Material m;
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0));
    m.SetTextureOffset("_MainTex", {0.25f, -0.5f});
    m.SetTextureOffset("_Detail", {1, 2});
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, -0.5f));
    EXPECT_EQ(m.GetTextureOffset("_Detail"), Vector2(1, 2));
    EXPECT_FALSE(m.HasFloat("_Brightness"));
    EXPECT_EQ(m.GetFloat("_Brightness"), 0.0f);
    m.SetFloat("_Brightness", 1.5f);
    m.SetFloat("AnyName", 3);
    EXPECT_EQ(m.GetFloat("_Brightness"), 1.5f);
    EXPECT_EQ(m.floats().size(), 2u);
    // a copy keeps them and goes its own way
    Material copy = m;
    // The copy was taken after the setters ran, so it starts with the same values, and writing
    // zero here must leave 1.5 in m.
    copy.SetFloat("_Brightness", 0);
    EXPECT_EQ(m.GetFloat("_Brightness"), 1.5f);
    EXPECT_EQ(copy.GetTextureOffset("_MainTex"), Vector2(0.25f, -0.5f));
}

TEST(MaterialParameters, TheSharedMaterialChangesForAllAndTheOwnCopyForOneRenderer) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = shared;
    a->sharedMaterial->color = Color(1, 0, 0, 1);
    EXPECT_EQ(b->sharedMaterial->color, Color(1, 0, 0, 1));

    // This call also replaces a's sharedMaterial with the copy, so from here on a and b no longer
    // hold the same object.
    const std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->color, Color(1, 0, 0, 1)) << "the copy did not start from the shared material";
    own->color = Color(0, 1, 0, 1);
    EXPECT_EQ(b->sharedMaterial->color, Color(1, 0, 0, 1)) << "the own copy changed the other renderer";
    EXPECT_EQ(a->material(), own) << "a second access copied again";
    EXPECT_EQ(a->sharedMaterial, own);

    // given another shared material, the next access copies that one
    a->sharedMaterial = shared;
    // The local pointer still keeps the old copy alive, so a new copy cannot land at its address
    // and the comparison means something.
    EXPECT_NE(a->material(), own);
    EXPECT_EQ(a->sharedMaterial->color, Color(1, 0, 0, 1));
    // a renderer without a material gets a default one of its own
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    ASSERT_NE(c->material(), nullptr);
    EXPECT_EQ(c->material()->shader, "Standard");
}

TEST(MaterialParameters, TheMainOffsetReachesTheDrawAndSplitsBatches) {
    Engine engine;
    auto device = RenderDevice::CreateNull();
    MaterialCache cache(*device, device->CreateTexture({}), true, true);
    SceneCollector collector(cache);
    auto shared = std::make_shared<Material>();
    MeshRenderer* last = nullptr;
    for (const char* name : {"A", "B", "C"}) {
        last = GameObject::Create(name)->AddComponent<MeshRenderer>();
        last->sharedMaterial = shared;
    }
    // Set after the renderers took the material and before collecting, so all three draw with it
    // and still fit one batch.
    shared->SetTextureOffset("_MainTex", {0.5f, 0.25f});
    SceneFrame frame;
    collector.CollectViews(64, 64, frame);
    collector.CollectWorld(frame);
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].count, 3);
    EXPECT_EQ(frame.batches[0].offset[0], 0.5f);
    EXPECT_EQ(frame.batches[0].offset[1], 0.25f);

    // The last renderer now has its own copy at offset zero, so the three split into a batch of
    // two and a batch of one. Collecting again into the same frame must replace the old batch, or
    // the count would be three.
    last->material()->SetTextureOffset("_MainTex", {0, 0});
    collector.CollectWorld(frame);
    EXPECT_EQ(frame.batches.size(), 2u) << "a different offset was drawn in the same batch";
}

}  // namespace
}  // namespace engine
