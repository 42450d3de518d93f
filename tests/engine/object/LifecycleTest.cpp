/*
 * Pins down when the engine runs the steps of a behaviour: creation, enabling, frame updates,
 * fixed updates, pausing and destruction, including steps that throw or change the object tree
 * while it is being walked. A test builds an Engine, creates objects, usually with Probe
 * components, and advances whole frames with Step. The outcome is read from the Journal, the
 * probes' counters and handles. The Journal is one static list, so the Lifecycle fixture clears it
 * around each test. Only one Engine may exist at a time, so tests that loop over cases build a new
 * one inside the loop body.
 */
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "Probe.h"
#include "engine/Engine.h"
#include "engine/object/World.h"
#include "engine/platform/Application.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::test {
namespace {

using Lifecycle = JournalTest;

std::vector<std::string> Lines() {
    return Journal::lines();
}

// Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame
// and comes ahead of that frame's Update.
TEST_F(Lifecycle, AwakeThenOnEnableAtOnceThenStartBeforeTheFirstUpdate) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    eng.Step(1);  // 1/60 s: no fixed step yet
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update",
                                                 "A.LateUpdate"}));
    Journal::Clear();
    eng.Step(1);  // 2/60 s: the first 0.02 s step falls in this frame
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    EXPECT_EQ(Journal::Count("A.Start"), 0u);
}

TEST_F(Lifecycle, LateUpdatesRunAfterEveryUpdateOfTheFrame) {
    Engine eng;
    GameObject::Create("A")->AddComponent<Probe>();
    GameObject::Create("B")->AddComponent<Probe>();
    eng.Step(1);
    // Drops the first frame, which holds the Start lines and no fixed step. In the second, game
    // time reaches 2/60 s, about 0.033, so exactly one 0.02 s step is due.
    Journal::Clear();
    eng.Step(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                                 "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsComeFromAccumulatedGameTime) {
    struct Case {
        float timeScale;
        int frames;
        int steps;
    };
    // Steps are the whole 0.02 s units in the scaled time. 60 frames at scale 2 give 2.0 s and 100
    // steps; 3 frames at scale 1 give 0.05 s, hence 2 steps with 0.01 s left over.
    const Case cases[] = {
        {1.0f, 60, 50}, {0.5f, 60, 25}, {2.0f, 60, 100}, {0.0f, 60, 0}, {1.0f, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "timeScale " << c.timeScale << ", " << c.frames << " frames");
        Engine eng;
        Time::set_timeScale(c.timeScale);
        auto* p = GameObject::Create("A")->AddComponent<Probe>();
        float fixedDelta = -1;
        double lastFixedTime = 0;
        bool evenSteps = true;
        // During a fixed step the clock must show the step's own time, not the frame's: deltaTime
        // is 0.02 and time moves on by 0.02 per call. Since lastFixedTime starts at 0, the first
        // step is expected at 0.02 s.
        p->onFixedUpdate = [&](Probe&) {
            fixedDelta = Time::deltaTime();
            double now = Time::time();
            if (std::abs(now - lastFixedTime - 0.02) > 1e-6) evenSteps = false;
            lastFixedTime = now;
        };
        eng.Step(c.frames);
        EXPECT_EQ(p->fixedUpdates, c.steps);
        EXPECT_EQ(p->updates, c.frames);
        // At scale 0 no fixed step runs, so fixedDelta still holds its initial -1 and there is
        // nothing to check.
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
            EXPECT_TRUE(evenSteps);
        }
        // Only time() follows the scale: 60 frames at scale 0.5 give 0.5 s here but 1.0 s of
        // unscaled time. Frames are counted even at scale 0.
        EXPECT_NEAR(Time::time(), c.frames / 60.0 * c.timeScale, 1e-5);
        EXPECT_NEAR(Time::unscaledTime(), c.frames / 60.0, 1e-5);
        EXPECT_EQ(Time::frameCount(), static_cast<uint64_t>(c.frames));
    }
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    auto* a = go->AddComponent<Probe>();
    GameObject* other = GameObject::Create("B");
    a->onUpdate = [&](Probe& self) {
        // Probe counts before it runs the action, so updates is already 1 during the first Update
        // and B gets its probe just once.
        if (self.updates == 1) other->AddComponent<Probe>();
    };
    eng.Step(1);
    // B's probe gets nothing more in the frame that added it, not even the LateUpdate that comes
    // after A's Update.
    EXPECT_EQ(Journal::With("B."), (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
    eng.Step(1);
    // Start also precedes FixedUpdate, not just Update, when the component's first full frame
    // contains a fixed step.
    EXPECT_EQ(Journal::With("B."),
              (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Start", "B.FixedUpdate",
                                        "B.Update", "B.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationRunsDisableStepsBelowAndStopsRoutines) {
    Engine eng;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* p = parent->AddComponent<Probe>();
    auto* c = child->AddComponent<Probe>();
    int ticks = 0;
    // The coroutine reaches ticks through the closure object, so counter must stay alive as long
    // as the routine can be resumed.
    auto counter = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    RoutineHandle routine = c->StartCoroutine(counter());
    eng.Step(2);
    // StartCoroutine runs the body up to its first co_await at once, giving 1 tick, and each of
    // the two frames adds another.
    EXPECT_EQ(ticks, 3);
    Journal::Clear();

    parent->SetActive(false);
    // Disabling goes from the parent down. The child keeps its own active flag, so only its state
    // in the hierarchy changes, yet that is enough to stop its routine.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(routine.running());
    eng.Step(3);
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(ticks, 3);

    parent->SetActive(true);
    // The child's own flag was never cleared, so reactivating the parent enables it again without
    // a call on the child. Start is not repeated.
    EXPECT_EQ(Journal::With("C.OnEnable").size(), 1u);
    eng.Step(1);
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(ticks, 3);  // a stopped routine does not come back with the object
    EXPECT_EQ(Journal::Count("C.Start"), 0u);
}

TEST_F(Lifecycle, DisablingABehaviourStopsItsUpdatesButNotItsRoutines) {
    Engine eng;
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    int ticks = 0;
    auto counter = [&]() -> Routine {
        for (;;) {
            // Waiting comes before counting here, so ticks equals the number of frames stepped: 3,
            // against a single Update before the probe was disabled.
            co_await NextFrame{};
            ++ticks;
        }
    };
    p->StartCoroutine(counter());
    eng.Step(1);
    p->set_enabled(false);
    EXPECT_EQ(Journal::Count("A.OnDisable"), 1u);
    eng.Step(2);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(ticks, 3);
    p->set_enabled(true);
    EXPECT_EQ(Journal::Count("A.OnEnable"), 2u);
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesOnItsFirstActivation) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    // Deactivating before AddComponent holds back Awake as well as OnEnable; the child created
    // below inherits the inactive state through its parent.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    GameObject* child = GameObject::Create("C", go->transform());
    child->AddComponent<Probe>();
    eng.Step(2);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(p->updates, 0);

    go->SetActive(true);
    // Each object finishes both Awake and OnEnable before the walk moves on to its child.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}));
    eng.Step(1);
    EXPECT_EQ(Journal::Count("A.Start"), 1u);
    EXPECT_EQ(Journal::Count("C.Start"), 1u);
    go->SetActive(false);
    go->SetActive(true);
    // Awake happens once in a lifetime, whereas OnEnable runs on every activation.
    EXPECT_EQ(Journal::Count("A.Awake"), 1u);
    EXPECT_EQ(Journal::Count("A.OnEnable"), 2u);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Engine eng;
    size_t before = eng.world().objectCount();
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    GameObject* watcherObject = GameObject::Create("W");
    auto* watcher = watcherObject->AddComponent<Probe>();
    Handle<GameObject> handle(go);
    Handle<Probe> component(p);
    bool usableAfterDestroy = false;
    bool aliveInLaterUpdate = false;
    p->onUpdate = [&](Probe& self) {
        if (self.updates != 2) return;
        // Destroy only queues the object. For the rest of the frame its name, its component lookup
        // and its handles must go on working, which the watcher confirms later in LateUpdate.
        Object::Destroy(self.gameObject());
        usableAfterDestroy = self.gameObject()->name() == "A" &&
                             self.GetComponent<Probe>() == &self && !self.IsDestroyed();
    };
    watcher->onLateUpdate = [&](Probe& self) {
        if (self.lateUpdates == 2)
            aliveInLaterUpdate = static_cast<bool>(handle) && static_cast<bool>(component);
    };
    eng.Step(2);
    EXPECT_TRUE(usableAfterDestroy);
    EXPECT_TRUE(aliveInLaterUpdate);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_EQ(Journal::Count("A.OnDisable"), 1u);
    EXPECT_EQ(Journal::Count("A.OnDestroy"), 1u);
    // Only W is left over the starting count. Its components add nothing to objectCount, so the
    // difference is 1 although W carries a Probe.
    EXPECT_EQ(eng.world().objectCount(), before + 1);
    eng.Step(2);
    EXPECT_EQ(Journal::Count("A.Update"), 2u);
    EXPECT_EQ(Journal::Count("A.OnDestroy"), 1u);
}

TEST_F(Lifecycle, DestroyImmediateActsAtOnceAndOnDestroyRunsOnce) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>();
    Handle<GameObject> handle(go);
    // Two queued requests are pending when DestroyImmediate removes the object. The frames stepped
    // below must pass over them without running OnDestroy again.
    Object::Destroy(go);
    Object::Destroy(go);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Journal::With("A."),
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
    Object::DestroyImmediate(handle.get());  // null: nothing happens
    eng.Step(2);
    EXPECT_EQ(Journal::Count("A.OnDestroy"), 1u);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    Handle<Probe> handle(p);
    Object::Destroy(p);
    // Until the frame ends the component is still found on its object, so code running in that
    // frame sees no gap.
    EXPECT_EQ(go->GetComponent<Probe>(), p);
    eng.Step(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(Journal::Count("A.OnDestroy"), 1u);
    EXPECT_EQ(Journal::Count("A.Update"), 1u);  // it still ran the frame it was destroyed in
    eng.Step(1);
    EXPECT_EQ(Journal::Count("A.Update"), 1u);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    Engine eng;
    size_t before = eng.world().objectCount();
    GameObject* root = GameObject::Create("R");
    GameObject* child = GameObject::Create("C", root->transform());
    GameObject* grandChild = GameObject::Create("G", child->transform());
    GameObject* sibling = GameObject::Create("S");
    // Every object has its own probe, so each level of the tree reports its own OnDisable and
    // OnDestroy; the unrelated sibling S must report no destruction.
    for (GameObject* go : {root, child, grandChild, sibling}) go->AddComponent<Probe>();
    Handle<GameObject> hc(child), hg(grandChild);
    Handle<Probe> hp(grandChild->GetComponent<Probe>());
    Object::Destroy(root);
    eng.Step(1);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hp);
    for (const char* n : {"R", "C", "G"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Journal::Count(std::string(n) + ".OnDisable"), 1u);
        EXPECT_EQ(Journal::Count(std::string(n) + ".OnDestroy"), 1u);
    }
    EXPECT_EQ(Journal::Count("S.OnDestroy"), 0u);
    EXPECT_EQ(eng.world().objectCount(), before + 1);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    Handle<GameObject> handle(go);
    Object::Destroy(go, 0.5f);
    // 29 frames make about 0.483 s, short of the delay; the 30th reaches 0.5 s and the object goes
    // within that frame.
    eng.Step(29);
    EXPECT_TRUE(handle);
    eng.Step(1);
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, StepsThatChangeTheTreeMidWalkAreSafe) {
    Engine eng;
    // an enable step that destroys a later component of the same object at once
    GameObject* go = GameObject::Create("A");
    // Inactive at first, so that both probes can be added and onEnable set before any step runs;
    // SetActive then walks the two components in turn.
    go->SetActive(false);
    auto* first = go->AddComponent<Probe>();
    auto* second = go->AddComponent<Probe>();
    Handle<Probe> secondHandle(second);
    first->onEnable = [&](Probe&) { Object::DestroyImmediate(secondHandle.get()); };
    go->SetActive(true);
    EXPECT_FALSE(secondHandle);
    // Both probes write under the name A, so a count of 1 means the second was destroyed before
    // its Awake.
    EXPECT_EQ(Journal::Count("A.Awake"), 1u);

    // a component that destroys itself in its creation step
    GameObject* b = GameObject::Create("B");
    struct SelfDestroying : Behaviour {
        void Awake() override { Object::DestroyImmediate(this); }
    };
    // AddComponent returns null when the new component does not survive its own Awake, so callers
    // must not assume a usable pointer.
    EXPECT_EQ(b->AddComponent<SelfDestroying>(), nullptr);
    EXPECT_EQ(b->GetComponent<SelfDestroying>(), nullptr);

    // an update that destroys another object and creates new ones
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Probe>();
    // Created after the spawner and therefore updated after it: V is already gone when its turn
    // comes in the first frame.
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Probe>();
    Handle<GameObject> victimHandle(victim);
    spawner->onUpdate = [&](Probe&) {
        // From the second frame on the handle yields null, which DestroyImmediate ignores.
        Object::DestroyImmediate(victimHandle.get());
        for (int i = 0; i < 50; ++i) GameObject::Create("N")->AddComponent<Probe>();
    };
    eng.Step(3);
    EXPECT_FALSE(victimHandle);
    EXPECT_EQ(Journal::Count("V.Update"), 0u);
    // Three batches of 50 are created, but each starts one frame after its creation, so only the
    // batches of frames 1 and 2 have started.
    EXPECT_EQ(Journal::Count("N.Start"), 100u);
}

TEST_F(Lifecycle, StartWaitsUntilTheBehaviourIsEnabled) {
    Engine eng;
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    // The probe has been awake and enabled but has not seen a frame yet, so Start is still owed
    // and must be kept until it is enabled again.
    p->set_enabled(false);
    eng.Step(3);
    EXPECT_EQ(Journal::Count("A.Start"), 0u);
    p->set_enabled(true);
    eng.Step(1);
    EXPECT_EQ(Journal::Count("A.Start"), 1u);
    EXPECT_EQ(p->updates, 1);
    // one disabled from its first frame and then destroyed never starts
    auto* q = GameObject::Create("B")->AddComponent<Probe>();
    q->set_enabled(false);
    eng.Step(1);
    Object::Destroy(q->gameObject());
    eng.Step(2);
    EXPECT_EQ(Journal::Count("B.Start"), 0u);
    // OnDestroy does not depend on Start: it runs even for a behaviour that never started.
    EXPECT_EQ(Journal::Count("B.OnDestroy"), 1u);
}

TEST_F(Lifecycle, UpdateOrderSurvivesDestructionsDuringTheWalk) {
    Engine eng;
    std::vector<Probe*> probes;
    std::vector<Handle<Probe>> handles;
    for (int i = 0; i < 12; ++i) {
        probes.push_back(GameObject::Create("P" + std::to_string(i))->AddComponent<Probe>());
        handles.emplace_back(probes.back());
    }
    // in frame 2, P0 destroys every odd probe at once, the ones before and after it in the walk
    probes[0]->onUpdate = [&](Probe& self) {
        if (self.updates != 2) return;
        for (int i = 1; i < 12; i += 2)
            Object::DestroyImmediate(handles[static_cast<size_t>(i)].get());
    };
    eng.Step(3);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The odd raw pointers in probes must not be followed any more, so those entries are
        // checked through handles and the journal. Each has one Update, from frame 1, because P0
        // comes first in the walk of frame 2.
        if (i % 2) {
            EXPECT_FALSE(handles[static_cast<size_t>(i)]);
            EXPECT_EQ(Journal::Count("P" + std::to_string(i) + ".Update"), 1u);
        } else {
            EXPECT_EQ(probes[static_cast<size_t>(i)]->updates, 3);
        }
    }
    // after the list was compacted, destroying one more must still remove exactly that one
    Object::DestroyImmediate(handles[4].get());
    // The name has no leading P, so this probe's lines stay out of the prefix count below. It also
    // shows that the list accepts additions after removals.
    auto* late = GameObject::Create("Late")->AddComponent<Probe>();
    Journal::Clear();
    eng.Step(1);
    EXPECT_EQ(Journal::With("P").size(), 5u * 3u);  // Fixed, Update, Late for P0, P2, P6, P8, P10
    EXPECT_EQ(Journal::Count("P6.Update"), 1u);
    EXPECT_EQ(Journal::Count("P4.Update"), 0u);
    EXPECT_EQ(late->updates, 1);
    // Survivors keep their creation order with no gaps: P2 follows P0 directly, and P6 follows P2
    // now that P4 is gone.
    EXPECT_EQ(Journal::IndexOf("P0.Update") + 1, Journal::IndexOf("P2.Update"));
    EXPECT_EQ(Journal::IndexOf("P2.Update") + 1, Journal::IndexOf("P6.Update"));
}

TEST_F(Lifecycle, AFailingStepIsLoggedAndTheOthersGoOn) {
    // Declared before the engine, so it is destroyed after it and still collects anything logged
    // during teardown.
    LogCapture log;
    Engine eng;
    auto* bad = GameObject::Create("Bad")->AddComponent<Probe>();
    auto* good = GameObject::Create("Good")->AddComponent<Probe>();
    bad->onUpdate = [](Probe&) { throw std::runtime_error("broken"); };
    eng.Step(2);
    EXPECT_EQ(good->updates, 2);
    // The throw in frame 1 must not disable the behaviour: it is called again in frame 2. Probe
    // counts before the action throws, so both calls show.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_TRUE(log.HasError({"Update", "Bad", "broken"}));
}

TEST_F(Lifecycle, AFailingEnableOrDisableStepIsContainedWhateverStartedIt) {
    struct Case {
        const char* name;
        bool failInEnable;  // else in OnDisable
        std::function<void(Probe&)> toggle;
        std::function<void(Probe&)> restore;
    };
    // Each row pairs the call that triggers the failing step with the call that undoes it,
    // covering the component's own flag and its object's flag in both directions.
    const Case cases[] = {
        {"set_enabled(false)", false, [](Probe& p) { p.set_enabled(false); }, [](Probe& p) { p.set_enabled(true); }},
        {"set_enabled(true)", true, [](Probe& p) { p.set_enabled(true); }, [](Probe& p) { p.set_enabled(false); }},
        {"SetActive(false)", false, [](Probe& p) { p.gameObject()->SetActive(false); },
         [](Probe& p) { p.gameObject()->SetActive(true); }},
        {"SetActive(true)", true, [](Probe& p) { p.gameObject()->SetActive(true); },
         [](Probe& p) { p.gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Engine eng;
        auto* faulty = GameObject::Create("Faulty")->AddComponent<Probe>();
        if (c.failInEnable) c.restore(*faulty);  // start from the state the toggle leaves
        auto* other = GameObject::Create("Other")->AddComponent<Probe>();
        // Installed only after the set-up, so the OnEnable that AddComponent runs does not throw;
        // the first failure comes from the toggle.
        auto fail = [](Probe&) { throw std::runtime_error("step broke"); };
        (c.failInEnable ? faulty->onEnable : faulty->onDisable) = fail;
        // the toggle comes from another behaviour's update, which must run to its end
        auto* driver = GameObject::Create("Driver")->AddComponent<Probe>();
        bool toggled = false;
        driver->onUpdate = [&](Probe& self) {
            // Toggles once per case. A second toggle in the last frame would undo the restore and
            // leave another afterToggle line in the journal for the next case.
            if (toggled) return;
            toggled = true;
            c.toggle(*faulty);
            Journal::Add(self.name() + ".afterToggle");
        };
        eng.Step(1);
        // This line is written after the toggle call, so finding it proves the exception did not
        // travel up into the driver's Update.
        EXPECT_EQ(Journal::Count("Driver.afterToggle"), 1u);
        EXPECT_TRUE(log.HasError({c.failInEnable ? "OnEnable" : "OnDisable", "Faulty", "step broke"}));
        EXPECT_EQ(other->updates, 1) << "the frame went on";
        // the step counts as done: the state follows the request and the opposite step runs next
        EXPECT_EQ(faulty->isActiveAndEnabled(), c.failInEnable);
        Journal::Clear();
        // Had the failed step left the old state in place, this call would change nothing and the
        // opposite step would not run. After a failed OnDisable, for instance, it must produce one
        // OnEnable.
        c.restore(*faulty);
        EXPECT_EQ(Journal::Count(std::string("Faulty.") + (c.failInEnable ? "OnDisable" : "OnEnable")), 1u);
        eng.Step(1);
        EXPECT_EQ(other->updates, 2);
    }
}

TEST_F(Lifecycle, ObjectsOutliveNothingWhenTheEngineEnds) {
    // every object is destroyed with the engine; services outlive the objects
    struct Service {
        ~Service() { Journal::Add("Service.destroyed"); }
        bool ready = true;
    };
    // Lives outside the engine's scope because onDestroy writes to it while the engine is being
    // destroyed.
    bool serviceSeenInOnDestroy = false;
    {
        Engine eng;
        eng.Service<Service>();
        auto* p = GameObject::Create("A")->AddComponent<Probe>();
        p->onDestroy = [&](Probe&) {
            auto* s = Engine::Get().FindService<Service>();
            serviceSeenInOnDestroy = s && s->ready;
        };
        // A second engine is refused while the first lives, and the refusal must leave the first
        // able to step.
        EXPECT_THROW(Engine second, std::logic_error);
        eng.Step(1);
    }
    // The service must still be found and intact inside OnDestroy, so objects have to be destroyed
    // first and the engine must stay reachable through Get during its own teardown.
    EXPECT_TRUE(serviceSeenInOnDestroy);
    EXPECT_LT(Journal::IndexOf("A.OnDestroy"), Journal::IndexOf("Service.destroyed"));
    EXPECT_FALSE(Engine::Exists());
}

}  // namespace
}  // namespace engine::test

namespace {

// Keeps every pause notification in order, so repeated or missing calls show up in the list.
struct PauseProbe : engine::Behaviour {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

}  // namespace

TEST(ApplicationPause, ReachesActiveEnabledBehavioursOnChangesOnly) {
    // The variable may share the namespace's name: lookup before :: ignores variables, so
    // engine::GameObject below still means the namespace.
    engine::Engine engine;
    auto* listening = engine::GameObject::Create("Listening")->AddComponent<PauseProbe>();
    auto* disabled = engine::GameObject::Create("Disabled")->AddComponent<PauseProbe>();
    disabled->set_enabled(false);
    engine::Application::SetPaused(true);
    // Repeats the current state, so it must notify nobody: three calls yield only true and false.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(listening->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(disabled->heard.empty());
}
