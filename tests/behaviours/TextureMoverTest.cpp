// TextureMover: the wrap of an offset component, and the scroll of a shared material over game
// time (every renderer of the material scrolls with it).
#include "behaviours/TextureMover.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace arena {
namespace {

using namespace engine;

TEST(TextureMoverWrap, ReachingOneOrMinusOneRestartsFromZero) {
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},   {0.99f, 0.99f}, {1.0f, 0.0f},   {1.3f, 0.0f},
                                             {-0.99f, -0.99f}, {-1.0f, 0.0f}, {-2.5f, 0.0f}, {0.5f, 0.5f}};
    for (auto [in, out] : cases) EXPECT_EQ(TextureMover::Wrap(in), out) << in;
}

TEST(TextureMoverRun, ScrollsTheSharedMaterialByGameTimeAndRestartsPastOne) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    shared->SetTextureOffset("_MainTex", {0.5f, 0.0f});
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshRenderer>()->sharedMaterial = shared;
    auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>();
    other->sharedMaterial = shared;
    auto* mover = floor->AddComponent<TextureMover>();
    mover->OffsetXSpeed = 0.6f;
    mover->OffsetYSpeed = -0.3f;

    engine.Step(30);  // half a second of game time
    const float t = static_cast<float>(Time::time());
    Vector2 o = shared->GetTextureOffset("_MainTex");
    EXPECT_NEAR(o.x, 0.5f + 0.6f * t, 1e-3f);
    EXPECT_NEAR(o.y, -0.3f * t, 1e-3f);
    EXPECT_EQ(other->sharedMaterial->mainTextureOffset(), o) << "the other renderer of the material did not scroll";

    // x passes 1 within the next second: it restarts from 0, not from the fraction past 1
    float previous = o.x;
    bool restarted = false;
    for (int frame = 0; frame < 60 && !restarted; ++frame) {
        engine.Step();
        const float x = shared->mainTextureOffset().x;
        if (x < previous) {
            EXPECT_EQ(x, 0.0f) << "restarted from the remainder";
            restarted = true;
        }
        previous = x;
    }
    EXPECT_TRUE(restarted);
}

}  // namespace
}  // namespace arena
