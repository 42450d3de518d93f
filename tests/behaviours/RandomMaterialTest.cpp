/*
 * Checks two components whose work starts with their first active frame: one gives a renderer a
 * randomly chosen material, the other destroys its object after a delay. The random test makes the
 * expected draw itself from a seed, then reseeds and lets the component draw, so both the choice
 * and the number of draws are pinned down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "KitFixture.h"
#include "behaviours/DestroyOnDelay.h"
#include "behaviours/RandomMaterial.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"

namespace arena::kit {
namespace {

using Choices = Kit;

std::vector<std::shared_ptr<engine::Material>> ThreeMaterials() {
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const char* colour : {"[1, 0, 0]", "[0, 1, 0]", "[0, 0, 1]"})
        out.push_back(engine::Material::LoadText(std::string(R"({"shader": "Standard", "color": )") + colour + "}", "m"));
    return out;
}

TEST_F(Choices, ARandomMaterialTakesOneDrawOfTheSharedGeneratorWhenFirstActive) {
    const auto materials = ThreeMaterials();
    std::set<const engine::Material*> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        const int expected = engine::Random::Range(0, 3);
        // Comparing the whole generator state later also catches an extra draw that happened to
        // leave the choice unchanged.
        const engine::Random::State afterOneDraw = engine::Random::GetState();

        engine::Random::InitState(seed);
        engine::GameObject* go = engine::GameObject::Create("Thing");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<RandomMaterial>()->Materials = materials;
        EXPECT_EQ(renderer->material, nullptr) << "nothing happens before the first frame";
        engine_.Step();
        EXPECT_EQ(renderer->material, materials[static_cast<size_t>(expected)]);
        EXPECT_EQ(engine::Random::GetState(), afterOneDraw);
        // Materials are told apart by address, so the set counts distinct objects, not colours.
        seen.insert(renderer->material.get());
        engine::Object::DestroyImmediate(go);
    }
    EXPECT_EQ(seen.size(), 3u) << "twelve seeds reach every material";

    // nothing to choose from: no draw is taken and the renderer keeps its material
    engine::Random::InitState(3);
    const engine::Random::State before = engine::Random::GetState();
    engine::GameObject* go = engine::GameObject::Create("Plain");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // Given a material first, so that keeping it can be told from never having set one.
    renderer->material = materials[0];
    go->AddComponent<RandomMaterial>();
    engine_.Step();
    EXPECT_EQ(renderer->material, materials[0]);
    EXPECT_EQ(engine::Random::GetState(), before);
}

TEST_F(Choices, DestroyOnDelayCountsFromTheFirstActiveFrame) {
    engine::GameObject* go = engine::GameObject::Create("Spark");
    go->SetActive(false);
    go->AddComponent<DestroyOnDelay>()->Delay = 0.5f;
    engine_.Step(50);  // a second while inactive does not count
    engine::Handle<engine::GameObject> handle(go);
    go->SetActive(true);
    // At 50 steps to the second, 24 steps make 0.48 s, just short of the delay of 0.5 s; the 3
    // steps after them bring it to 0.54 s.
    engine_.Step(24);
    EXPECT_TRUE(handle) << "gone before half a second";
    engine_.Step(3);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace arena::kit
