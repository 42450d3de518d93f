/*
 * Pins down the order of work within a frame, how changes made during that work take effect, and
 * how the game clocks advance. Probes and hooks write to the Journal, and the tests compare its
 * lines after a known number of frames. The expected numbers rest on a fixed step of 0.02 s and on
 * a frame of 1/60 s unless a test sets another. Time is static state, so the last test checks that
 * a new Engine resets it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "../object/EngineTestKit.h"
#include "../object/Probe.h"
#include "engine/Engine.h"
#include "engine/PlayerLoop.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

using PlayerLoopOrder = JournalTest;

// The journal's lines that end with `suffix`, in order.
std::vector<std::string> Ending(const std::string& suffix) {
    // The leading dot in a suffix matters: ".Update" matches "P1.Update" but not "P1.LateUpdate"
    // or "P1.FixedUpdate".
    std::vector<std::string> out;
    // The length test comes first because size() is unsigned, and the subtraction would wrap
    // around for a line shorter than the suffix.
    for (const std::string& line : Journal::lines())
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    return out;
}

TEST_F(PlayerLoopOrder, AFrameRunsItsPhasesInOrder) {
    Engine eng;
    for (LoopPhase phase : {LoopPhase::Input, LoopPhase::PhysicsStep, LoopPhase::AfterUpdate,
                            LoopPhase::CameraRig, LoopPhase::Render, LoopPhase::AfterRender}) {
        // Indexed by the enum's value, so the names must stand in the same order as the LoopPhase
        // members.
        static const char* names[] = {"Input",     "PhysicsStep", "AfterUpdate",
                                      "CameraRig", "Render",      "AfterRender"};
        const char* n = names[static_cast<int>(phase)];
        // The pointer is captured by value and points to a string literal, so it stays valid after
        // the loop.
        eng.AddHook(phase, 0, [n] { Journal::Add(std::string("hook ") + n); });
    }
    eng.Step(1);  // the first frame has no fixed step
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    // Destroy takes effect at the end of the frame, so A still gets LateUpdate after destroying
    // itself here. The zero delay makes the call due within the same frame.
    p->onUpdate = [](Probe& self) {
        self.Invoke("Call", 0.0f, [] { Journal::Add("delayed call"); });
        Object::Destroy(self.gameObject());
    };
    // The lambda captures nothing on purpose: a coroutine can outlive the lambda object it came
    // from, and captures would then dangle.
    auto routine = []() -> Routine {
        co_await NextFrame{};
        Journal::Add("routine");
        co_await WaitForEndOfFrame{};
        Journal::Add("end-of-frame routine");
    };
    p->StartCoroutine(routine());
    // Drops what the first frame and the creation of A wrote, so the list below is exactly one
    // frame.
    Journal::Clear();
    // Two frames add up to about 0.033 s, which is past 0.02 s, so this frame runs one fixed step.
    eng.Step(1);
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"hook Input", "A.Start", "A.FixedUpdate",
                                        "hook PhysicsStep", "A.Update", "delayed call", "routine",
                                        "hook AfterUpdate", "A.LateUpdate", "hook CameraRig",
                                        "hook Render", "hook AfterRender", "end-of-frame routine",
                                        "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(PlayerLoopOrder, HooksRunByOrderThenByRegistrationAndPhysicsPerFixedStep) {
    Engine eng;
    eng.AddHook(LoopPhase::AfterUpdate, 5, [] { Journal::Add("late 5"); });
    eng.AddHook(LoopPhase::AfterUpdate, -1, [] { Journal::Add("early -1"); });
    eng.AddHook(LoopPhase::AfterUpdate, 5, [] { Journal::Add("second 5"); });
    // The inner hook is added in the first frame alone. Its order 1 lies after the running 0, so
    // it would show up in that same frame if the hook list were changed at once.
    eng.AddHook(LoopPhase::AfterUpdate, 0, [&] {
        Journal::Add("zero");
        // a hook added while hooks run waits for the next frame
        if (Time::frameCount() == 1)
            eng.AddHook(LoopPhase::AfterUpdate, 1, [] { Journal::Add("added"); });
    });
    int physicsSteps = 0;
    eng.AddHook(LoopPhase::PhysicsStep, 0, [&] {
        EXPECT_TRUE(Time::inFixedTimeStep());
        // Inside a fixed step deltaTime is the step's length, not the frame's.
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        ++physicsSteps;
    });
    eng.Step(1);
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"early -1", "zero", "late 5", "second 5"}));
    Journal::Clear();
    eng.Step(1);
    // The added hook now runs between 0 and 5, placed by its order and not by its late
    // registration.
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"early -1", "zero", "added", "late 5", "second 5"}));
    eng.Step(58);
    // 1 + 1 + 58 frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
    EXPECT_EQ(physicsSteps, 50);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST_F(PlayerLoopOrder, RunsAWorldAndScenesWithoutAnEngine) {
    ASSERT_FALSE(Engine::Exists());
    World world;
    SceneManager scenes;
    // Declared last, so the loop is destroyed before the world and the scenes it was given. Frames
    // are 0.05 s long here, so even the first one has fixed steps.
    PlayerLoop loop(world, scenes, FrameTiming{true, 0.05f});
    world.AddHook(LoopPhase::AfterUpdate, 0, [] { Journal::Add("hook AfterUpdate"); });
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    Journal::Clear();
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.FixedUpdate", "A.Update", "hook AfterUpdate",
                                        "A.LateUpdate", "A.FixedUpdate", "A.FixedUpdate", "A.FixedUpdate",
                                        "A.Update", "hook AfterUpdate", "A.LateUpdate"}));
    EXPECT_EQ(Time::frameCount(), 2u);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_EQ(p->fixedUpdates, 5);  // 0.1 s in 0.02 s fixed steps: 2 in the first frame, 3 in the second
}

TEST_F(PlayerLoopOrder, ChangesDuringAWalkTakeEffectWhereTheWalkStands) {
    Engine eng;
    std::vector<Probe*> p;
    for (int i = 0; i < 5; ++i) p.push_back(GameObject::Create("P" + std::to_string(i))->AddComponent<Probe>());
    // This frame brings the five probes to updates == 1, before any of them is switched off.
    eng.Step(1);
    p[0]->set_enabled(false);
    p[3]->set_enabled(false);
    p[2]->onUpdate = [&](Probe& self) {
        // The count is already raised when onUpdate runs, so this lets the changes happen in the
        // second frame alone.
        if (self.updates != 2) return;
        p[0]->set_enabled(true);      // already passed: from the next walk on
        p[3]->set_enabled(true);      // still ahead: in this walk
        p[4]->set_enabled(false);     // still ahead: skipped
        self.set_enabled(false);      // itself, back at once: no second call
        self.set_enabled(true);
        p[1]->gameObject()->SetActive(false);  // already passed
    };
    Journal::Clear();
    eng.Step(1);
    // P1 had its turn before P2 deactivated it, and P0 was enabled after its place had passed.
    EXPECT_EQ(Ending(".Update"), (std::vector<std::string>{"P1.Update", "P2.Update", "P3.Update"}));
    // LateUpdate is a walk of its own and starts from the new state: P0 is back, P1 and P4 are
    // out.
    EXPECT_EQ(Ending(".LateUpdate"), (std::vector<std::string>{"P0.LateUpdate", "P2.LateUpdate", "P3.LateUpdate"}));
    Journal::Clear();
    eng.Step(1);
    EXPECT_EQ(Ending(".Update"), (std::vector<std::string>{"P0.Update", "P2.Update", "P3.Update"}));
    p[4]->set_enabled(true);
    p[1]->gameObject()->SetActive(true);
    Journal::Clear();
    eng.Step(1);
    EXPECT_EQ(Ending(".Update"),
              (std::vector<std::string>{"P0.Update", "P1.Update", "P2.Update", "P3.Update", "P4.Update"}))
        << "re-enabled behaviours keep their places";
}

TEST_F(PlayerLoopOrder, AFailingStepIsNamedAsItIsLeftAndTheWalkGoesOnFromItsPlace) {
    // P2 brings back P0, which lost its place in the list, so the walk's place moves; then it
    // changes itself as the case says and fails
    enum class Then { Stays, Disables, IsDestroyed };
    // Behaves normally until rejoin is set, so the setup frames run without an error.
    struct Failing : Behaviour {
        Then then = Then::Stays;
        Behaviour* rejoin = nullptr;
        void Update() override {
            Journal::Add(name() + ".Update");
            if (!rejoin) return;
            // Both values are copied while the object surely exists; after DestroyImmediate no
            // member may be read, and nothing below does so.
            const Then what = then;
            GameObject* go = gameObject();
            // P0 goes back in ahead of P2, which shifts the entries behind it while the loop is
            // standing on one of them.
            rejoin->set_enabled(true);
            if (what == Then::Disables) set_enabled(false);
            if (what == Then::IsDestroyed) Object::DestroyImmediate(go);
            throw std::runtime_error("broke");
        }
    };
    const struct {
        Then then;
        const char* named;
    } cases[] = {{Then::Stays, "'P2'"}, {Then::Disables, "'P2'"}, {Then::IsDestroyed, "'a destroyed object'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        LogCapture log;
        Engine eng;
        std::vector<Probe*> p;
        for (int i = 0; i < 2; ++i) p.push_back(GameObject::Create("P" + std::to_string(i))->AddComponent<Probe>());
        auto* failing = GameObject::Create("P2")->AddComponent<Failing>();
        // Creation order decides the order of the walk, so P3 and P4 have to be made after the
        // failing P2.
        for (int i = 3; i < 5; ++i) p.push_back(GameObject::Create("P" + std::to_string(i))->AddComponent<Probe>());
        eng.Step(1);
        p[0]->set_enabled(false);
        eng.Step(1);  // the frame's end drops P0's place
        failing->then = c.then;
        failing->rejoin = p[0];
        Journal::Clear();
        eng.Step(1);
        // P3 and P4 run exactly once, so the shifted place neither skips nor repeats an entry. P0
        // is missing because it came back behind the walk.
        EXPECT_EQ(Ending(".Update"), (std::vector<std::string>{"P1.Update", "P2.Update", "P3.Update", "P4.Update"}));
        // The name is settled after the step has thrown, so a behaviour that destroyed its own
        // object is reported as a destroyed one.
        EXPECT_TRUE(log.HasError({"Update of " + std::string(c.named) + " failed: broke"}));
    }
}

TEST(PlayerLoopSteps, AStepTheClassLeavesEmptyIsNotCalledAgain) {
    struct OnlyUpdates : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    Engine eng;
    auto* only = GameObject::Create("A")->AddComponent<OnlyUpdates>();
    auto* probe = GameObject::Create("B")->AddComponent<Probe>();
    // Three frames are 0.05 s and include two fixed steps, so the empty FixedUpdate and LateUpdate
    // have both had their turn and been dropped.
    eng.Step(3);
    BehaviourSteps& steps = eng.world().steps();
    EXPECT_EQ(steps.EntryCount(BehaviourStep::Update), 2u);
    // Probe's entry alone remains.
    EXPECT_EQ(steps.EntryCount(BehaviourStep::LateUpdate), 1u);
    EXPECT_EQ(steps.EntryCount(BehaviourStep::FixedUpdate), 1u);
    only->set_enabled(false);
    // Switching off and on puts the behaviour back into its steps, which is where a dropped empty
    // step could return.
    only->set_enabled(true);
    eng.Step(2);
    EXPECT_EQ(only->updates, 5);
    EXPECT_EQ(probe->lateUpdates, 5);
    EXPECT_EQ(steps.EntryCount(BehaviourStep::LateUpdate), 1u) << "re-enabling does not bring the empty step back";
}

TEST(Time, ClocksAdvancePerFrame) {
    Engine eng;
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::time(), 0.0);
    // Half speed: the unscaled delta stays at 1/60 s while the scaled one becomes 0.5/60 s.
    Time::set_timeScale(0.5f);
    eng.Step(1);
    EXPECT_EQ(Time::frameCount(), 1u);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0 / 60.0, 1e-6);
    Time::set_timeScale(-3.0f);  // negative scales are refused
    // A negative scale ends up as 0 and does not keep the earlier 0.5.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    eng.Step(1);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // The second frame ran at scale 0, so game time stays at 0.5/60 s while unscaled time reaches
    // 2/60 s.
    EXPECT_NEAR(Time::time(), 0.5 / 60.0, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 2.0 / 60.0, 1e-6);
}

TEST(Time, AStalledFrameAdvancesGameTimeByAtMostTheMaximum) {
    EngineOptions options;
    options.frameSeconds = 2.0f;
    Engine eng(options);
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    eng.Step(1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    // The cap applies to the scaled delta; the unscaled one above still reports the full 2 s.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_EQ(p->fixedUpdates, 16);  // 1/3 s of fixed steps, not 100
}

TEST(Time, EachEngineStartsFromAFreshClock) {
    {
        Engine eng;
        // Both the scale and the frame count are changed, so anything carried over to the next
        // engine would show.
        Time::set_timeScale(0.25f);
        eng.Step(10);
    }
    Engine eng;
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::time(), 0.0);
}

}  // namespace
}  // namespace engine::test
