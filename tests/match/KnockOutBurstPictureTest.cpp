#include <gtest/gtest.h>

#include <cstdlib>

#include "MatchRig.h"
#include "behaviours/BrightnessEffect.h"
#include "engine/object/Handle.h"
#include "engine/platform/Window.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "support/OffscreenDrawing.h"

namespace testsupport {
namespace {

// The real match scene drawn off-screen with its effects: the arena camera's colour grade comes
// from its data asset and changes the picture, and the knock-out effect's burst flies, is drawn
// and is gone after its duration.
TEST(KnockOutBurstPicture, TheGradeAndABurstAreDrawnAndTheBurstGoes) {
    MatchRig rig;
    std::string why;
    auto window = OpenOffscreenDrawing(640, 360, why);
    if (!window) GTEST_SKIP() << why;
    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    const char* dir = std::getenv("STACKARENA_TEST_PICTURES");
    rig.engine().Step();
    rig.StartMatch();
    rig.engine().Step(60);

    auto* grade = engine::Camera::main()->GetComponent<arena::BrightnessEffect>();
    ASSERT_NE(grade, nullptr) << "the main camera has no colour grade";
    EXPECT_FLOAT_EQ(grade->Saturation, 1.15f) << "the grade's values are not the data asset's";
    // a grade of each pixel alone: the world's shaders draw it, with no image of its own
    EXPECT_EQ(renderer.lastFrame().foldedGrades, 1);
    EXPECT_EQ(renderer.lastFrame().imageEffects, 0);
    const std::vector<uint8_t> graded = renderer.ReadFrame();
    if (dir) renderer.SavePng(std::string(dir) + "/grade-on.png", nullptr);
    grade->set_enabled(false);
    renderer.Render(640, 360);
    EXPECT_NE(renderer.ReadFrame(), graded) << "the grade changed nothing";
    if (dir) renderer.SavePng(std::string(dir) + "/grade-off.png", nullptr);
    grade->set_enabled(true);

    // the knock-out effect as a knock-out leaves it, beside the user's character in view
    arena::Character* user = rig.user();
    ASSERT_NE(user, nullptr);
    auto effectPrefab = engine::Resources::Load<engine::Prefab>("Prefabs/Effects/CharacterDieEffect");
    ASSERT_NE(effectPrefab, nullptr);
    engine::Transform* at = user->transform();
    engine::GameObject* effect =
        engine::Instantiate(*effectPrefab, at->position() + at->right() * 2.0f, at->rotation());
    auto* burst = effect->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    engine::Handle<engine::GameObject> burstObject(burst->gameObject());
    rig.engine().Step(16);
    EXPECT_GE(renderer.lastFrame().particles, 20);
    EXPECT_EQ(renderer.lastFrame().particleSystems, 1);
    if (dir) renderer.SavePng(std::string(dir) + "/knockout.png", nullptr);

    const double start = engine::Time::time();
    ASSERT_TRUE(rig.StepUntil([&] { return !burstObject; }, 120)) << "the burst outlived its duration";
    EXPECT_LT(engine::Time::time() - start, 1.3);
    rig.engine().Step();
    EXPECT_EQ(renderer.lastFrame().particles, 0);
    engine::RenderSystem::Get().Detach();
}

}  // namespace
}  // namespace testsupport
