/*
 * Runs tweens inside a real Engine, advancing it a fixed number of frames and comparing object
 * state, handle state and callback counts with values worked out from the frame count. The groups
 * cover arrival and timing, killing, targets that vanish or are shared, callbacks that change the
 * set of running tweens, and handles that outlive their tween or engine. Most tests share a
 * fixture with one engine and one object; those that need their own frame rate, settings or engine
 * lifetime build an Engine locally. Tweens::Init is called after the engine exists, and again
 * wherever a test switches safe mode or recycling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// 60 frames per second: 0.5 s is 30 frames.
constexpr int kFramesPerSecond = 60;

/// Collects log lines by type and keeps stderr quiet.
class LogLines {
public:
    // The subscription captures this, so the object must stay at one address until the destructor
    // unsubscribes.
    LogLines() {
        Log::SetStderrEnabled(false);
        id_ = Log::Subscribe([this](LogType type, const std::string& m) {
            lines.push_back({type, m});
        });
    }
    // Unsubscribing comes first so that no later message reaches the dying object. Stderr is
    // switched back on for the tests that follow, even when an ASSERT leaves the test early.
    ~LogLines() {
        Log::Unsubscribe(id_);
        Log::SetStderrEnabled(true);
    }
    int Count(LogType type) const {
        int n = 0;
        // Counts one message type, so warnings or plain messages in the same list do not disturb
        // an error count.
        for (const auto& l : lines) n += l.type == type ? 1 : 0;
        return n;
    }
    struct Line {
        LogType type;
        std::string message;
    };
    std::vector<Line> lines;

private:
    int id_ = 0;
};

class TweenFixture : public ::testing::Test {
protected:
    // Members are built in this order: the engine has to be up before the object is created, and
    // the object before its transform is read. The engine is also destroyed last.
    Engine eng;
    GameObject* go = GameObject::Create("Mover");
    Transform* t = go->transform();
};

using TweenTiming = TweenFixture;
using TweenKill = TweenFixture;
using TweenTargets = TweenFixture;
using TweenCallbacks = TweenFixture;

TEST(TweenArrival, LocalMoveArrivesExactlyAtItsDurationAndNotBefore) {
    // 1/50 s is slightly below 0.02 as a float, so 25 frames sum to a hair under 0.5 s
    for (int fps : {60, 50, 30}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        EngineOptions options;
        options.frameSeconds = 1.0f / static_cast<float>(fps);
        Engine eng(options);
        Transform* t = GameObject::Create("Mover")->transform();
        t->set_localPosition({1, 0, 0});
        Tween tw = Tweens::LocalMove(t, {1, 3, -2}, 0.5f).SetEase(Ease::Linear);
        // Half a second in frames: 30, 25 and 15. The run is cut into three steps that leave
        // exactly one frame for the end; at 50 frames per second they are 12, 12 and 1.
        const int frames = fps / 2;

        // Rounds down for odd counts, so the expected height uses the same integer: 3 * 12 / 25 =
        // 1.44 for 25 frames.
        eng.Step(frames / 2);
        EXPECT_NEAR(t->localPosition().y,
                    3.0f * static_cast<float>(frames / 2) / static_cast<float>(frames), 1e-4f);
        eng.Step(frames - frames / 2 - 1);
        // One frame before the end the tween must still be short of its target and alive, which
        // catches a tolerance that finishes too early.
        EXPECT_LT(t->localPosition().y, 3.0f);
        EXPECT_TRUE(tw.IsActive());
        eng.Step(1);
        // Exact comparisons: the last frame has to leave the end value itself, not an
        // interpolation close to it. At 50 frames per second this also needs some tolerance for
        // the summed time.
        EXPECT_EQ(t->localPosition().x, 1.0f);
        EXPECT_EQ(t->localPosition().y, 3.0f);
        EXPECT_EQ(t->localPosition().z, -2.0f);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FALSE(tw.IsPlaying());
    }
}

TEST_F(TweenTiming, DefaultEaseIsOutQuadAndCanBeChanged) {
    Tweens::LocalMove(t, {0, 4, 0}, 0.5f);
    // 15 frames are 0.25 s, half of the duration, where OutQuad gives 0.75 and so a height of 3.
    eng.Step(15);
    EXPECT_NEAR(t->localPosition().y, 4.0f * 0.75f, 1e-4f);

    // The first tween is only half done and would go on writing the same position, so it is
    // removed before the second measurement.
    Tweens::KillAll();
    Tweens::SetDefaultEase(Ease::Linear);
    t->set_localPosition({0, 0, 0});
    Tweens::LocalMove(t, {0, 4, 0}, 0.5f);
    eng.Step(15);
    EXPECT_NEAR(t->localPosition().y, 2.0f, 1e-4f);
}

TEST_F(TweenTiming, DelayPostponesTheStartAndTheReadingOfTheStartValue) {
    Tween tw = Tweens::LocalMove(t, {0, 2, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    // The delay is 30 frames and the motion another 30. These 10 and the next 19 make 29, the last
    // frame count at which the tween is still waiting.
    eng.Step(10);
    t->set_localPosition({0, 1, 0});  // moved by someone else while the tween waits
    eng.Step(19);
    EXPECT_EQ(t->localPosition().y, 1.0f);
    // A waiting tween counts as playing but not as started.
    EXPECT_FALSE(tw.HasStarted());
    EXPECT_TRUE(tw.IsPlaying());
    // Frame 45 is 15 frames into the motion, halfway from 1 to 2. Had the start value been read at
    // creation, when y was 0, the height would be 1.
    eng.Step(16);
    EXPECT_NEAR(t->localPosition().y, 1.5f, 1e-4f);  // from the value found at the start
    // Frame 59, one short of delay plus duration; the next step completes it exactly.
    eng.Step(14);
    EXPECT_TRUE(tw.IsActive());
    eng.Step(1);
    EXPECT_EQ(t->localPosition().y, 2.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTiming, UnscaledTweensIgnoreTheTimeScaleAndScaledOnesFollowIt) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    // The getter and setter hold references to the locals, so these must live as long as the
    // tweens can still run. Both tweens are finished before the test ends.
    Tween a = Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    Tween b = Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f)
                  .SetUpdate(true);
    Time::set_timeScale(0.0f);
    // Half a second of real time while game time stands still: the unscaled tween finishes and the
    // scaled one does not move.
    eng.Step(kFramesPerSecond / 2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(b.IsActive());

    Time::set_timeScale(0.5f);  // half speed: 0.5 s of game time takes a real second
    // 59 frames at half speed are about 0.492 s of game time, just short of the 0.5 s duration.
    // The 60th frame completes it.
    eng.Step(kFramesPerSecond - 1);
    EXPECT_TRUE(a.IsActive());
    eng.Step(1);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTiming, ATweenStartedDuringAFrameCountsFromThatFrame) {
    struct Starter : Behaviour {
        Tween tween;
        uint64_t startedIn = 0;
        void Update() override {
            // A nonzero frame number doubles as the flag for having started. That works because
            // the first frame is number 1, as the test asserts below.
            if (startedIn) return;
            startedIn = Time::frameCount();
            tween = Tweens::LocalMove(transform(), {5, 0, 0}, 0.1f);  // 6 frames
        }
    };
    auto* starter = go->AddComponent<Starter>();
    eng.Step(1);
    ASSERT_EQ(starter->startedIn, 1u);
    // The frame that starts the tween does not advance it. The six frames of motion are therefore
    // 2 to 7: five in the next step, the sixth in the last one.
    EXPECT_EQ(t->localPosition().x, 0.0f);
    eng.Step(5);
    EXPECT_TRUE(starter->tween.IsActive());
    eng.Step(1);
    EXPECT_EQ(t->localPosition().x, 5.0f);
    EXPECT_FALSE(starter->tween.IsActive());
}

TEST_F(TweenKill, KillingStopsWhereItIsOrJumpsToTheEnd) {
    struct Case {
        const char* name;
        bool complete;
        float expectedY;
        int expectedCallbacks;
    };
    // After 15 of 30 linear frames the height is 1.5. A plain kill leaves it there without a
    // callback; a completing kill jumps to 3 and runs the callback once.
    const Case cases[] = {{"kill", false, 1.5f, 0}, {"kill and complete", true, 3.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->set_localPosition({0, 0, 0});
        int callbacks = 0;
        Tween tw = Tweens::LocalMove(t, {0, 3, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            ++callbacks;
        });
        eng.Step(15);
        tw.Kill(c.complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(t->localPosition().y, c.expectedY, 1e-4f);
        // Enough frames to finish the motion if the kill had not taken hold, so a surviving tween
        // would change the height or the callback count.
        eng.Step(30);
        tw.Kill(c.complete);  // a dead handle ignores everything
        tw.Complete();
        EXPECT_NEAR(t->localPosition().y, c.expectedY, 1e-4f);
        EXPECT_EQ(callbacks, c.expectedCallbacks);
    }
}

TEST_F(TweenKill, KillByTargetStopsEveryTweenOfThatObjectAndNoOther) {
    struct Case {
        const char* name;
        bool byTransform;
    };
    for (const Case c : {Case{"by game object", false}, Case{"by transform", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* part = GameObject::Create("Part");
        GameObject* other = GameObject::Create("Other");
        auto* group = part->AddComponent<CanvasGroup>();
        float free = 0.0f;
        float onPart = 0.0f;
        Tween move = Tweens::LocalMove(part->transform(), {0, 1, 0}, 0.5f);
        Tween scale = Tweens::Scale(part->transform(), {2, 2, 2}, 0.5f);
        Tween fade = Tweens::Fade(group, 0.0f, 0.5f);
        // A tween built from a getter and setter has no object of its own to belong to; SetTarget
        // ties it to the part so that the kill by target finds it.
        Tween custom = Tweens::To([&] { return onPart; }, [&](float v) { onPart = v; }, 1.0f, 0.5f)
                           .SetTarget(part);
        Tween elsewhere = Tweens::Move(other->transform(), {0, 5, 0}, 0.5f);
        Tween untargeted = Tweens::To([&] { return free; }, [&](float v) { free = v; }, 1.0f, 0.5f);
        eng.Step(5);

        EXPECT_TRUE(Tweens::IsTweening(part));
        // Either end of the pair must reach the same four tweens: move and scale on the transform,
        // fade on the group, and the custom one on the game object. The cast gives both branches
        // of the conditional the common type Object*.
        Object* killer = c.byTransform ? static_cast<Object*>(part->transform()) : part;
        EXPECT_EQ(Tweens::Kill(killer), 4);
        EXPECT_FALSE(Tweens::IsTweening(part));
        for (const Tween& dead : {move, scale, fade, custom}) EXPECT_FALSE(dead.IsActive());
        EXPECT_TRUE(elsewhere.IsActive());
        EXPECT_TRUE(untargeted.IsActive());

        // The part froze somewhere between its start and end, so it is compared with its own
        // recorded position, while the other object and the untargeted value must reach their ends
        // in the 30 frames that follow.
        const Vector3 held = part->transform()->localPosition();
        eng.Step(30);
        EXPECT_EQ(part->transform()->localPosition(), held);
        EXPECT_EQ(other->transform()->position().y, 5.0f);
        EXPECT_EQ(free, 1.0f);
        // Both rounds use the same names and one engine, so the objects are removed before the
        // next round.
        Object::DestroyImmediate(part);
        Object::DestroyImmediate(other);
    }
}

TEST_F(TweenKill, KillByTargetCanCompleteTheTweens) {
    int callbacks = 0;
    Tweens::LocalMove(t, {0, 1, 0}, 0.5f).OnComplete([&] { ++callbacks; });
    Tweens::Scale(t, {3, 3, 3}, 0.5f).OnComplete([&] { ++callbacks; });
    eng.Step(3);
    // Returns how many tweens were hit. Completing them writes both end values and runs both
    // callbacks inside this call, with no further frame needed.
    EXPECT_EQ(Tweens::Kill(go, true), 2);
    EXPECT_EQ(t->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTargets, OfTwoTweensOnOneValueTheLaterEndingOneSetsTheFinalValue) {
    struct Case {
        const char* name;
        float firstDuration, firstEndY;
        int framesBetween;
        float secondDuration, secondEndY;
        float finalY;
    };
    // Case one: the first tween ends at frame 15 and the second, started at frame 5, at frame 20,
    // so 2 stays. Case two: the first runs to frame 60 and outlasts the second, which ends at
    // frame 20, so 5 stays. Starting a tween does not cancel the one already running on that
    // value.
    const Case cases[] = {
        {"newer ends later", 0.25f, 1.0f, 5, 0.25f, 2.0f, 2.0f},
        {"older ends later", 1.0f, 5.0f, 5, 0.25f, 2.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->set_localPosition({0, 0, 0});
        Tween first = Tweens::LocalMove(t, {0, c.firstEndY, 0}, c.firstDuration);
        eng.Step(c.framesBetween);
        Tween second = Tweens::LocalMove(t, {0, c.secondEndY, 0}, c.secondDuration);
        eng.Step(2 * kFramesPerSecond);
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        EXPECT_EQ(t->localPosition().y, c.finalY);
    }
}

TEST_F(TweenTargets, ADestroyedTargetEndsItsTweensQuietlyInSafeModeAndWithAnErrorOtherwise) {
    struct Case {
        const char* name;
        bool safeMode;
        bool immediate;
        int expectedErrors;
    };
    // Without safe mode each of the two tweens reports one error, hence 2. The deferred
    // destruction is tried in safe mode only.
    const Case cases[] = {
        {"safe, destroyed at once", true, true, 0},
        {"safe, destroyed at frame end", true, false, 0},
        {"unsafe, destroyed at once", false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Init(false, c.safeMode, TweenLogLevel::Errors);
        LogLines log;
        GameObject* doomed = GameObject::Create("Doomed");
        auto* group = doomed->AddComponent<CanvasGroup>();
        int callbacks = 0;
        Tween move = Tweens::LocalMove(doomed->transform(), {0, 1, 0}, 0.5f).OnComplete([&] {
            ++callbacks;
        });
        // The 0.2 s delay is 12 frames, so after the 5 frames below this tween has not begun when
        // its target goes. A destroyed target must end waiting tweens as well as moving ones.
        Tween fade =
            Tweens::Fade(group, 0.0f, 0.5f).SetDelay(0.2f).OnComplete([&] { ++callbacks; });
        eng.Step(5);
        if (c.immediate)
            Object::DestroyImmediate(doomed);
        else
            Object::Destroy(doomed);
        // Longer than delay and duration together (42 frames), so a tween that missed the
        // destruction would have finished and run its callback by now.
        eng.Step(60);
        move.Complete();  // completing a dead tween must not touch the object either
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(fade.IsActive());
        EXPECT_EQ(callbacks, 0);
        EXPECT_EQ(log.Count(LogType::Error), c.expectedErrors);
        EXPECT_EQ(Tweens::activeCount(), 0);
    }
}

TEST_F(TweenTargets, AThrowingSetterEndsOnlyItsOwnTween) {
    LogLines log;
    Tween bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("broken"); },
                           1.0f, 0.5f);
    // Created after the failing tween, so it shows that an exception does not cut short the update
    // of the others.
    Tween good = Tweens::LocalMove(t, {0, 1, 0}, 0.5f);
    eng.Step(30);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(t->localPosition().y, 1.0f);
    EXPECT_FALSE(good.IsActive());
    EXPECT_EQ(log.Count(LogType::Error), 0);  // safe mode at the default log level

    Tweens::Init(false, false, TweenLogLevel::Errors);
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("broken"); }, 1.0f, 0.5f);
    // One frame is enough for the setter to throw. The count of exactly 1 belongs to this tween
    // alone, since safe mode logged no error before, and the message has to carry the exception's
    // own text.
    eng.Step(1);
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(log.lines.back().message.find("broken"), std::string::npos);
}

TEST_F(TweenCallbacks, TheCompletionActionRunsExactlyOnce) {
    int natural = 0;
    int forced = 0;
    Tween a = Tweens::Scale(t, {2, 2, 2}, 0.1f).OnComplete([&] { ++natural; });
    float v = 0.0f;
    Tween b = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f).OnComplete([&] {
        ++forced;
    });
    // Forced before a single frame has run, so completing must write the end value even for a
    // tween that has not started. The second call and the completing kill then find a dead handle
    // and must not run the callback again.
    b.Complete();
    b.Complete();
    b.Kill(true);
    // The scale tween ends by itself after 6 frames; completing it afterwards must not count a
    // second time.
    eng.Step(20);
    a.Complete();
    EXPECT_EQ(natural, 1);
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenCallbacks, CallbacksMayStartAndKillTweensIncludingTheirOwn) {
    float v = 0.0f;
    Tween chained;
    Tween victim = Tweens::Scale(t, {9, 9, 9}, 1.0f);
    // Declared before it is assigned because the setter captures it by reference. The setter first
    // runs during a step, when the handle is already filled in.
    Tween self;
    self = Tweens::To([&] { return v; },
                      [&](float x) {
                          v = x;
                          // Linear over 30 frames moves v by about 0.033 a frame, so the first
                          // value above 0.5 is at most about 0.533. That is why the test ends with
                          // v between 0.5 and 0.6.
                          if (x > 0.5f) self.Kill();  // a setter killing its own tween
                      },
                      1.0f, 0.5f)
               .SetEase(Ease::Linear);
    Tween first = Tweens::LocalMove(t, {0, 1, 0}, 0.1f).OnComplete([&] {
        victim.Kill();
        // This tween is swept by the next line without completing, so its own callback does not
        // run.
        chained = Tweens::LocalMove(t, {0, 2, 0}, 0.1f).OnComplete([&] { first.Kill(); });
        Tweens::Kill(go, false);  // also sweeps the tween just started
        // Started after the sweep, so it must survive. It begins in frame 6, when the first tween
        // completes, and moves in frames 7 to 12.
        chained = Tweens::LocalMove(t, {0, 3, 0}, 0.1f);
    });
    eng.Step(6);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(chained.IsActive());
    eng.Step(6);
    EXPECT_EQ(t->localPosition().y, 3.0f);
    EXPECT_FALSE(chained.IsActive());
    eng.Step(30);
    EXPECT_FALSE(self.IsActive());
    EXPECT_GT(v, 0.5f);
    EXPECT_LT(v, 0.6f);
}

TEST(TweenHandles, AFinishedTweenStaysDeadWhenItsStorageIsReused) {
    for (bool recycle : {false, true}) {
        SCOPED_TRACE(recycle ? "recycling" : "no recycling");
        Engine eng;
        // Called for each fresh engine, since the point is to compare finished handles with and
        // without recycled storage.
        Tweens::Init(recycle, true, TweenLogLevel::Errors);
        float a = 0.0f;
        float b = 0.0f;
        Tween old = Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.1f);
        eng.Step(10);
        ASSERT_FALSE(old.IsActive());
        Tween fresh = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 0.5f)
                          .SetEase(Ease::Linear);
        // None of these calls on the finished handle may reach the new tween, which may occupy the
        // same storage. A delay of 5 s, another ease or a pause would each keep b from being 0.5
        // after 15 linear frames.
        old.Kill();
        old.SetDelay(5.0f).SetEase(Ease::InExpo).Pause();
        EXPECT_FALSE(old == fresh);
        EXPECT_TRUE(fresh.IsPlaying());
        eng.Step(15);
        EXPECT_NEAR(b, 0.5f, 1e-4f);
    }
}

TEST(TweenHandles, HandlesOutliveTheirEngineHarmlessly) {
    Tween kept;
    {
        Engine eng;
        // Declared after the engine, so it is gone when the engine shuts down; the unfinished
        // tween must be dropped without another call to its setter.
        float v = 0.0f;
        kept = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        eng.Step(3);
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    kept.Complete();
    // With no engine alive and no target given, the call still has to answer, with zero tweens
    // killed.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST(TweenHandles, PausedTweensHoldStill) {
    Engine eng;
    float v = 0.0f;
    Tween tw =
        Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    eng.Step(15);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    // As long as the whole tween, so paused time that still counted would carry v to 1.
    eng.Step(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    tw.Play();
    // 15 frames before the pause and 15 after it make the full 30, so the end is reached exactly.
    eng.Step(15);
    EXPECT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace engine
