#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "services/slowmotion/SlowMotionManager.h"

using namespace arena;
using engine::Time;

namespace {

// 60 frames a second of real time; the tween advances by each frame's unscaled time
class SlowMotion : public ::testing::Test {
protected:
    SlowMotion() { manager = engine::GameObject::Create("GM")->AddComponent<SlowMotionManager>(); }

    /// Runs frames for `seconds` of real time.
    void RunReal(double seconds) { engine.Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::Engine engine;
    SlowMotionManager* manager = nullptr;
    const float defaultStep = Time::fixedDeltaTime();
};

}  // namespace

TEST_F(SlowMotion, HalfwayTheScaleFollowsTheEaseAndTheFixedStepFollowsTheScale) {
    manager->EnableSlowMotion(1.0f);
    RunReal(0.5);
    float progress = engine::EvaluateEase(engine::Tweens::settings().defaultEase, 0.5f);
    float expected = 1.0f + (SlowMotionManager::SLOW_MOTION_TIME_SCALE - 1.0f) * progress;
    EXPECT_NEAR(Time::timeScale(), expected, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), defaultStep * Time::timeScale());

    RunReal(0.55);  // the length is real time, however slow the game already runs
    EXPECT_FLOAT_EQ(Time::timeScale(), SlowMotionManager::SLOW_MOTION_TIME_SCALE);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), defaultStep * SlowMotionManager::SLOW_MOTION_TIME_SCALE);
}

TEST_F(SlowMotion, AskingForTheScaleItAlreadyHasStartsNothing) {
    manager->EnableSlowMotion(0.5f);
    RunReal(0.6);
    manager->EnableSlowMotion(0.5f);
    EXPECT_EQ(engine::Tweens::activeCount(), 0);

    // back at normal speed with a slow-motion tween just started: the call is ignored and the
    // running tween goes on
    manager->DisableSlowMotion(0.1f);
    RunReal(0.2);
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);
    manager->EnableSlowMotion(1.0f);
    manager->DisableSlowMotion(0.1f);
    RunReal(1.1);
    EXPECT_FLOAT_EQ(Time::timeScale(), SlowMotionManager::SLOW_MOTION_TIME_SCALE);
}

TEST_F(SlowMotion, TurningBackMidwayEasesFromWhereTheScaleStands) {
    manager->EnableSlowMotion(1.0f);
    RunReal(0.5);
    float reached = Time::timeScale();
    manager->DisableSlowMotion(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), reached);  // killed where it stood, no jump to 0.05
    engine.Step(1);
    EXPECT_GT(Time::timeScale(), reached);
    RunReal(1.05);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), defaultStep);
    EXPECT_EQ(engine::Tweens::activeCount(), 0);
}

TEST_F(SlowMotion, AFullStopEndsWithNoGameTimePassing) {
    manager->FullStop(0.25f);
    RunReal(0.3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_LE(Time::fixedDeltaTime(), 1e-4f);  // the engine's smallest step
    double before = Time::time();
    RunReal(0.5);
    EXPECT_EQ(Time::time(), before);

    manager->DisableSlowMotion(0.25f);
    RunReal(0.3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), defaultStep);
}
