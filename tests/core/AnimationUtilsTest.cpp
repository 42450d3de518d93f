/*
 * Checks looking up clip names by index or at random, and the two ways of waiting for an animation
 * to end. The waits run as routines on a CoroutineManager, and time moves only when a test calls
 * engine.Step, so callbacks can be pinned to a frame. The fixture's Action records how often and
 * when a callback fired.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AnimationUtils.h"
#include "core/CoroutineManager.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"

using namespace arena;
using namespace engine;
using engine::Animation;
using engine::Time;

namespace {

// Members are built in declaration order, so the engine exists before the two components are
// created.
class AnimationWaits : public ::testing::Test {
protected:
    engine::Engine engine;
    // Not read by the tests, but needed: both waits throw std::logic_error when there is no
    // CoroutineManager.
    CoroutineManager* host =
        engine::GameObject::Create("Routines")->AddComponent<CoroutineManager>();
    Animation* anim = engine::GameObject::Create("Dancer")->AddComponent<Animation>();
    int calls = 0;
    double calledAtTime = -1.0;
    double calledAtRealTime = -1.0;

    std::function<void()> Action() {
        return [this] {
            ++calls;
            calledAtTime = Time::time();
            calledAtRealTime = Time::unscaledTime();
        };
    }
};

}  // namespace

TEST_F(AnimationWaits, NamesComeByPositionInTheComponentOrder) {
    anim->AddClip("Idle", 1.0f);
    anim->AddClip("Wave", 0.5f);
    anim->AddClip("Jump", 0.3f);
    struct Case {
        int index;
        std::optional<std::string> expected;
    };
    // Covers one past the last clip and a negative index; both give no name rather than an error.
    const std::vector<Case> cases = {
        {0, "Idle"}, {1, "Wave"}, {2, "Jump"}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(AnimationUtils::GetAnimationNameByIndex(anim, k.index), k.expected);
    }
    EXPECT_EQ(AnimationUtils::GetAnimationNameByIndex(nullptr, 0), std::nullopt);
}

TEST_F(AnimationWaits, RandomNameUsesTheSharedGeneratorOverTheClipCount) {
    EXPECT_EQ(AnimationUtils::GetRandomAnimationName(anim), std::nullopt) << "no clips";
    anim->AddClip("Idle", 1.0f);
    anim->AddClip("Wave", 0.5f);
    anim->AddClip("Jump", 0.3f);

    engine::Random::InitState(99);
    std::vector<std::optional<std::string>> drawn;
    for (int i = 0; i < 20; ++i) drawn.push_back(AnimationUtils::GetRandomAnimationName(anim));
    // Seeding again with 99 replays the same numbers. The names agree only if each call made
    // exactly one draw, Range(0, 3), and used it as the clip index.
    engine::Random::InitState(99);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const int index = engine::Random::Range(0, 3);
        EXPECT_EQ(drawn[static_cast<size_t>(i)],
                  AnimationUtils::GetAnimationNameByIndex(anim, index));
        seen.insert(*drawn[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Idle", "Wave", "Jump"}));
}

TEST_F(AnimationWaits, CompletionFiresInTheFirstFrameTheAnimationIsNoLongerPlaying) {
    anim->AddClip("Wave", 0.1f);
    ASSERT_TRUE(anim->Play("Wave"));
    AnimationUtils::WaitForAnimationComplete(anim, Action());
    EXPECT_EQ(calls, 0);
    int frames = 0;
    // Steps one frame at a time so the callback can be tied to the very frame in which playing
    // ends. The limit of 60 keeps a clip that never stops from hanging the test.
    while (anim->isPlaying() && frames < 60) {
        engine.Step(1);
        ++frames;
        EXPECT_EQ(calls, anim->isPlaying() ? 0 : 1) << "frame " << frames;
    }
    EXPECT_GE(frames, 6) << "0.1 s at 60 frames per second";
    engine.Step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationWaits, CompletionWaitsOneFrameEvenWhenNothingPlays) {
    AnimationUtils::WaitForAnimationComplete(anim, Action());
    EXPECT_EQ(calls, 0);
    engine.Step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationWaits, CompletionOfADestroyedAnimationNeverFires) {
    // A looping clip does not end by itself, so destroying the object is what ends the wait, and
    // that must not count as completion.
    anim->AddClip("Loop", 1.0f, engine::WrapMode::Loop);
    anim->Play("Loop");
    AnimationUtils::WaitForAnimationComplete(anim, Action());
    engine.Step(2);
    engine::Object::Destroy(anim->gameObject());
    engine.Step(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(AnimationWaits, OffsetWaitUsesTheFirstEnabledStateLengthInGameTime) {
    anim->AddClip("Idle", 5.0f);
    anim->AddClip("Jump", 0.5f);
    anim->AddClip("Land", 2.0f);
    // Idle comes first but is not enabled, so Jump supplies the length: 0.5 + 0.25 = 0.75 s of
    // game time, or 1.5 s of real time at half speed.
    anim->GetState("Jump")->enabled = true;
    anim->GetState("Land")->enabled = true;
    Time::set_timeScale(0.5f);

    const double start = Time::time();
    const double realStart = Time::unscaledTime();
    AnimationUtils::WaitForAnimationCompleteWithOffset(anim, Action(), 0.25f);
    anim->Stop();  // the length is taken when the wait starts; later changes do not matter
    // About 90 frames are expected; the limit of 200 only stops a wait that never fires.
    for (int i = 0; i < 200 && calls == 0; ++i) engine.Step(1);

    ASSERT_EQ(calls, 1);
    const double frame = 1.0 / 60.0;
    EXPECT_GE(calledAtTime - start, 0.75 - 1e-6);
    EXPECT_LT(calledAtTime - start, 0.75 + frame);
    EXPECT_NEAR(calledAtRealTime - realStart, 1.5, 2 * frame) << "game time runs at half speed";
    engine.Step(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationWaits, OffsetWaitWithoutAnEnabledStateFiresAtOnce) {
    anim->AddClip("Idle", 5.0f);
    // The offset of 3 s is dropped as well: the callback runs inside the call, before any frame is
    // stepped.
    AnimationUtils::WaitForAnimationCompleteWithOffset(anim, Action(), 3.0f);
    EXPECT_EQ(calls, 1);
    engine.Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationWaits, WaitsNeedAnAnimation) {
    EXPECT_THROW(AnimationUtils::WaitForAnimationComplete(nullptr, Action()),
                 std::invalid_argument);
    EXPECT_THROW(AnimationUtils::WaitForAnimationCompleteWithOffset(nullptr, Action()),
                 std::invalid_argument);
    EXPECT_EQ(calls, 0);
}

// Uses no fixture, because the fixture would create the CoroutineManager whose absence is tested
// here.
TEST(AnimationUtils, WaitsNeedARoutineHost) {
    engine::Engine engine;
    Animation* anim = engine::GameObject::Create("Dancer")->AddComponent<Animation>();
    ASSERT_EQ(CoroutineManager::instance(), nullptr);
    EXPECT_THROW(AnimationUtils::WaitForAnimationComplete(anim, [] {}), std::logic_error);
    EXPECT_THROW(AnimationUtils::WaitForAnimationCompleteWithOffset(anim, [] {}), std::logic_error);
}
