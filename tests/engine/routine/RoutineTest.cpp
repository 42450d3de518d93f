/*
 * Pins down when coroutine routines and delayed calls run within the engine's frames. A test
 * starts them on a Probe host, advances the engine with Step and compares frame numbers or the
 * order of lines in the shared Journal. A routine runs at once up to its first wait; waits for a
 * frame, a time or a condition resume between Update and LateUpdate, and end-of-frame waits resume
 * after LateUpdate. Expected frames assume 60 steps to a second of unscaled time. The rest covers
 * stopping, destroyed hosts and exceptions, with FrameGuard showing that coroutine frames are
 * released.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../object/EngineTestKit.h"
#include "../object/Probe.h"
#include "engine/Engine.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::test {
namespace {

using Routines = JournalTest;

// Frame numbers start at 0 before the first Step, so a line ending in 0 was written while the
// routine was being started.
std::string Frame() {
    return std::to_string(Time::frameCount());
}

/// Counts the routine frames alive, so a stopped routine is seen to release its locals.
struct FrameGuard {
    // One count for the whole process, so a frame leaked by one test would also upset the counts
    // of later ones.
    static int& alive() {
        static int n = 0;
        return n;
    }
    FrameGuard() { ++alive(); }
    ~FrameGuard() { --alive(); }
    // A copy would lower the count without having raised it.
    FrameGuard(const FrameGuard&) = delete;
};

// Ticks once when started and then once a frame, and never ends by itself. The label is taken by
// value because it must live in the coroutine's frame after the call has returned; the counter
// behind ticks has to outlive the routine.
Routine Ticker(std::string label, int* ticks) {
    FrameGuard guard;
    for (;;) {
        ++*ticks;
        Journal::Add(label + " " + Frame());
        co_await NextFrame{};
    }
}

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenResumeNextFrame) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    Journal::Clear();
    auto body = []() -> Routine {
        Journal::Add("before " + Frame());
        co_await NextFrame{};
        Journal::Add("after " + Frame());
        co_await NextFrame{};
        Journal::Add("end " + Frame());
    };
    RoutineHandle h = host->StartCoroutine(body());
    // The line is there before any Step, so the first part ran inside StartCoroutine.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"before 0"}));
    EXPECT_TRUE(h.running());
    eng.Step(1);
    EXPECT_EQ(Journal::With("after"), (std::vector<std::string>{"after 1"}));
    eng.Step(3);
    EXPECT_EQ(Journal::With("end"), (std::vector<std::string>{"end 2"}));
    EXPECT_FALSE(h.running());
    // The scheduler drops a finished routine without being told to, even while a handle to it is
    // still held.
    EXPECT_EQ(eng.routines().routineCount(), 0u);

    // started from Update: the next frame resumes it, after that frame's updates
    Journal::Clear();
    host->onUpdate = [&](Probe& self) {
        // Four steps have passed, so the fifth update falls on frame 5, the first frame of the
        // Step below.
        if (self.updates == 5) self.StartCoroutine(body());
    };
    eng.Step(3);
    // Each resumed line sits between Update and LateUpdate. Frame 7 has no FixedUpdate because
    // fixed steps keep their own pace and some frames contain none.
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"A.FixedUpdate", "A.Update", "before 5", "A.LateUpdate",
                                        "A.FixedUpdate", "A.Update", "after 6", "A.LateUpdate",
                                        "A.Update", "end 7", "A.LateUpdate"}));
}

TEST_F(Routines, WaitForSecondsFollowsGameTimeAndRealtimeDoesNot) {
    struct Case {
        float timeScale;
        bool realtime;
        uint64_t resumeFrame;
    };
    // Game time gains timeScale / 60 per frame, so one second takes 60 frames at scale 1, 120 at
    // 0.5 and 30 at 2. Realtime waits take 60 at any scale, including 0, where a game-time wait
    // would not finish.
    const Case cases[] = {{1.0f, false, 60}, {0.5f, false, 120}, {2.0f, false, 30},
                          {1.0f, true, 60},  {0.5f, true, 60},   {0.0f, true, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "timeScale " << c.timeScale << (c.realtime ? " realtime" : " game time"));
        Engine eng;
        Time::set_timeScale(c.timeScale);
        auto* host = GameObject::Create("A")->AddComponent<Probe>();
        uint64_t resumed = 0;
        // The body uses its captures after it resumes, and those belong to the lambda and not to
        // the coroutine's frame, so the lambda must stay in scope while the routine runs.
        auto body = [&]() -> Routine {
            if (c.realtime)
                co_await WaitForSecondsRealtime{1.0f};
            else
                co_await WaitForSeconds{1.0f};
            resumed = Time::frameCount();
        };
        host->StartCoroutine(body());
        // 200 frames leave room beyond the longest wait of 120. A routine that never resumes
        // leaves the value at 0 and fails the check.
        eng.Step(200);
        EXPECT_EQ(resumed, c.resumeFrame);
    }
    // a zero wait still gives up the frame
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    uint64_t resumed = 0;
    auto body = [&]() -> Routine {
        co_await WaitForSeconds{0.0f};
        resumed = Time::frameCount();
    };
    host->StartCoroutine(body());
    EXPECT_EQ(resumed, 0u);
    eng.Step(1);
    // Finishing inside StartCoroutine would have recorded frame 0.
    EXPECT_EQ(resumed, 1u);
}

TEST_F(Routines, WaitUntilResumesOnTheFrameTheConditionHolds) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    int checks = 0;
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] {
            ++checks;
            return host->updates >= 3;
        }};
        Journal::Add("resumed " + Frame());
    };
    host->StartCoroutine(body());
    eng.Step(5);
    EXPECT_EQ(Journal::With("resumed"), (std::vector<std::string>{"resumed 3"}));
    // The condition is tested once on each of frames 1, 2 and 3 and not when the wait begins,
    // which would make four. Updates come first, so the third update is already counted when frame
    // 3 tests it.
    EXPECT_EQ(checks, 3);
    EXPECT_LT(Journal::IndexOf("A.Update"), Journal::IndexOf("resumed 3"));
}

TEST_F(Routines, WaitForEndOfFrameResumesAfterTheFrameWork) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    auto body = []() -> Routine {
        co_await WaitForEndOfFrame{};
        Journal::Add("eof1 " + Frame());
        co_await WaitForEndOfFrame{};  // already at the end of a frame: the next one's end
        Journal::Add("eof2 " + Frame());
        co_await NextFrame{};
        Journal::Add("next " + Frame());
    };
    host->onUpdate = [&](Probe& self) {
        // Started from Update, so the first end-of-frame wait still finishes in frame 1.
        if (self.updates == 1) self.StartCoroutine(body());
    };
    eng.Step(3);
    // A NextFrame begun at the end of frame 2 resumes in frame 3 at its usual place, before
    // LateUpdate.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{
                                    "A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate",
                                    "eof1 1", "A.FixedUpdate", "A.Update", "A.LateUpdate", "eof2 2",
                                    "A.FixedUpdate", "A.Update", "next 3", "A.LateUpdate"}));
}

// Waits the given number of frames between its two lines; with 0 it runs straight through without
// suspending.
Routine Child(std::string label, int waits) {
    Journal::Add(label + " starts " + Frame());
    for (int i = 0; i < waits; ++i) co_await NextFrame{};
    Journal::Add(label + " ends " + Frame());
}

Routine Parent() {
    Journal::Add("parent starts " + Frame());
    co_await Child("child", 2);
    Journal::Add("parent after child " + Frame());
    co_await Child("instant", 0);  // a child that never waits returns at once
    Journal::Add("parent after instant " + Frame());
    // Calling a routine function runs none of its body. The stored routine starts only when it is
    // awaited, and it lives in this routine's frame until then.
    Routine stored = Child("stored", 1);
    co_await stored;
    Journal::Add("parent ends " + Frame());
}

// Adds a third level, so the end of the innermost wait has to pass up through two parents.
Routine GrandParent() {
    co_await Parent();
    Journal::Add("grandparent ends " + Frame());
}

TEST_F(Routines, AnAwaitedRoutineRunsNestedAndResumesItsParentWhenItEnds) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    Journal::Clear();
    RoutineHandle h = host->StartCoroutine(GrandParent());
    // Starting the outermost routine runs all three levels down to the first wait of the innermost
    // one.
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"parent starts 0", "child starts 0"}));
    eng.Step(4);
    EXPECT_EQ(Journal::With("parent").back(), "parent ends 3");
    EXPECT_EQ(Journal::With("child"), (std::vector<std::string>{"child starts 0", "child ends 2"}));
    // The child's two waits end on frame 2 and the parent goes on in that same frame. The instant
    // child costs no frame and the stored one costs one, so the parent, and the grandparent with
    // it, ends on frame 3.
    EXPECT_EQ(Journal::With("parent after"),
              (std::vector<std::string>{"parent after child 2", "parent after instant 2"}));
    EXPECT_EQ(Journal::With("stored"),
              (std::vector<std::string>{"stored starts 2", "stored ends 3"}));
    EXPECT_EQ(Journal::With("grandparent"), (std::vector<std::string>{"grandparent ends 3"}));
    EXPECT_FALSE(h.running());
}

/// Starts a routine of its own from its creation step, as start-up managers do.
class SelfStarting : public Behaviour {
protected:
    // This runs inside AddComponent, so when a routine adds the component, a second routine starts
    // while the first is still executing.
    void Awake() override { StartCoroutine(Run()); }

private:
    Routine Run() {
        Journal::Add("manager starts " + Frame());
        co_await NextFrame{};
        Journal::Add("manager resumes " + Frame());
    }
};

TEST_F(Routines, ARoutineMayCreateComponentsThatStartTheirOwnRoutinesAtOnce) {
    Engine eng;
    GameObject* go = GameObject::Create("Registry");
    auto* host = go->AddComponent<Probe>();
    Journal::Clear();
    auto startup = [](GameObject* registry) -> Routine {
        Journal::Add("startup begins");
        registry->AddComponent<SelfStarting>();
        Journal::Add("startup added the manager");
        co_await NextFrame{};
        Journal::Add("startup resumes " + Frame());
    };
    // Waits a frame first so that the nested starts happen while the scheduler is resuming
    // routines, the moment at which its own list is in use.
    auto outer = [&]() -> Routine {
        co_await NextFrame{};
        host->StartCoroutine(startup(go));  // started from inside a resumed routine
        Journal::Add("outer goes on " + Frame());
    };
    host->StartCoroutine(outer());
    eng.Step(3);
    // Three lines from startup, two from the manager and one from outer, so nothing ran twice or
    // was lost.
    EXPECT_EQ(Journal::With("startup").size() + Journal::With("manager").size() + Journal::With("outer").size(), 6u);
    // The three checks for neighbouring lines prove that each nested start runs to its first wait
    // before its starter goes on.
    EXPECT_EQ(Journal::IndexOf("startup begins") + 1, Journal::IndexOf("manager starts 1"));
    EXPECT_EQ(Journal::IndexOf("manager starts 1") + 1, Journal::IndexOf("startup added the manager"));
    EXPECT_EQ(Journal::IndexOf("startup added the manager") + 1, Journal::IndexOf("outer goes on 1"));
    // Both routines began while frame 1 was resuming others, yet their waits end on frame 2 and
    // not later in that same pass.
    EXPECT_NE(Journal::IndexOf("startup resumes 2"), -1);
    EXPECT_NE(Journal::IndexOf("manager resumes 2"), -1);
}

TEST_F(Routines, StoppingEndsARoutineAndReleasesItsFrame) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    int a = 0, b = 0, c = 0;
    RoutineHandle ha = host->StartCoroutine(Ticker("a", &a));
    RoutineHandle hb = host->StartCoroutine(Ticker("b", &b));
    // No handle is kept for this one, so only StopAllCoroutines can reach it.
    host->StartCoroutine(Ticker("c", &c));
    EXPECT_EQ(FrameGuard::alive(), 3);
    eng.Step(1);
    host->StopCoroutine(ha);
    EXPECT_FALSE(ha.running());
    EXPECT_TRUE(hb.running());
    // Read before another Step: stopping releases the coroutine's frame at once.
    EXPECT_EQ(FrameGuard::alive(), 2);
    eng.Step(2);
    // One tick at the start and one on frame 1 before the stop; b gets two more frames and reaches
    // 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host->StopAllCoroutines();
    eng.Step(2);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(FrameGuard::alive(), 0);
    host->StopCoroutine(ha);  // stopping twice does nothing
    // A default handle refers to no routine and is accepted like a finished one.
    host->StopCoroutine(RoutineHandle{});
}

TEST_F(Routines, ARoutineCanStopItselfOrAnother) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    int victimTicks = 0;
    RoutineHandle victim = host->StartCoroutine(Ticker("victim", &victimTicks));
    // The routine needs its own handle, which exists only after StartCoroutine returns. Sharing
    // the holder lets it be filled in while the routine sits at its first wait.
    auto self = std::make_shared<RoutineHandle>();
    auto stopper = [](Behaviour* h, std::shared_ptr<RoutineHandle> me,
                      RoutineHandle other) -> Routine {
        FrameGuard guard;
        // Without this wait the body would read the handle before it has been assigned.
        co_await NextFrame{};
        h->StopCoroutine(other);
        Journal::Add("stopped the other " + Frame());
        // A routine that is executing cannot have its frame destroyed under it, so the stop takes
        // effect at its next wait and the line below is still written.
        h->StopCoroutine(*me);
        Journal::Add("runs on to its next wait");
        co_await NextFrame{};
        Journal::Add("never");
    };
    *self = host->StartCoroutine(stopper(host, self, victim));
    eng.Step(4);
    EXPECT_EQ(victimTicks, 2);  // it ran its frame-1 step before the stopper did
    EXPECT_EQ(Journal::Count("stopped the other 1"), 1u);
    EXPECT_EQ(Journal::Count("runs on to its next wait"), 1u);
    EXPECT_EQ(Journal::Count("never"), 0u);
    EXPECT_FALSE(self->running());
    EXPECT_EQ(FrameGuard::alive(), 0);

    // stopping every routine of the host from inside one of them
    int other = 0;
    host->StartCoroutine(Ticker("other", &other));
    auto stopAll = [](Behaviour* h) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        h->StopAllCoroutines();
        co_await NextFrame{};
        Journal::Add("never");
    };
    host->StartCoroutine(stopAll(host));
    eng.Step(3);
    // One tick at the start and one in the next frame, where the ticker, started earlier, is
    // resumed before the routine that stops everything.
    EXPECT_EQ(other, 2);
    EXPECT_EQ(Journal::Count("never"), 0u);
    EXPECT_EQ(FrameGuard::alive(), 0);
    EXPECT_EQ(eng.routines().routineCount(), 0u);
}

TEST_F(Routines, RoutinesEndWithTheirHost) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    auto* host = go->AddComponent<Probe>();
    int ticks = 0;
    host->StartCoroutine(Ticker("t", &ticks));
    auto nested = []() -> Routine {
        FrameGuard guard;
        // A hundred waits outlast the steps taken here, so the child is still suspended when the
        // host goes, and the parent waiting on it has to be released as well.
        co_await Child("deep", 100);
    };
    host->StartCoroutine(nested());
    eng.Step(1);
    Object::Destroy(go);
    eng.Step(3);
    EXPECT_EQ(ticks, 3);  // the frame that ends with the destruction still runs it
    EXPECT_EQ(FrameGuard::alive(), 0);
    EXPECT_TRUE(Journal::With("deep ends").empty());

    // a routine that destroys its own host at once runs on to its next wait and stops there
    GameObject* b = GameObject::Create("B");
    auto* bHost = b->AddComponent<Probe>();
    auto selfDestruct = [](GameObject* target) -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        // The host disappears while its routine is executing, so the routine's frame, with its
        // guard and parameter, must survive until the next wait.
        Object::DestroyImmediate(target);
        Journal::Add("destroyed host");
        co_await NextFrame{};
        Journal::Add("never");
    };
    bHost->StartCoroutine(selfDestruct(b));
    eng.Step(3);
    EXPECT_EQ(Journal::Count("destroyed host"), 1u);
    EXPECT_EQ(Journal::Count("never"), 0u);
    EXPECT_EQ(FrameGuard::alive(), 0);

    // a component destroyed alone takes its routines along, its object stays
    GameObject* c = GameObject::Create("C");
    auto* cHost = c->AddComponent<Probe>();
    int cTicks = 0;
    cHost->StartCoroutine(Ticker("c", &cTicks));
    Object::DestroyImmediate(cHost);
    eng.Step(2);
    // Only the tick made by StartCoroutine counts, as the component was gone before the first
    // frame that could resume it.
    EXPECT_EQ(cTicks, 1);
    EXPECT_EQ(FrameGuard::alive(), 0);
    EXPECT_EQ(eng.routines().routineCount(), 0u);
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnds) {
    // Declared before the engine and so destroyed after it, which keeps the capture in place while
    // the engine shuts down.
    LogCapture log;
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    int ticks = 0;
    host->StartCoroutine(Ticker("t", &ticks));

    auto failsLater = []() -> Routine {
        FrameGuard guard;
        co_await NextFrame{};
        // Thrown while Step is resuming the routine, so it must be caught there and not leave
        // Step.
        throw std::runtime_error("later failure");
    };
    auto failsAtOnce = []() -> Routine {
        throw std::runtime_error("immediate failure");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would be
        // thrown by the call itself, before StartCoroutine had a routine to run.
        co_return;
    };
    auto catchesChild = []() -> Routine {
        try {
            // A child's exception comes out of the parent's co_await, where an ordinary try block
            // can catch it and the parent can go on waiting.
            co_await []() -> Routine {
                co_await NextFrame{};
                throw std::runtime_error("child failure");
            }();
        } catch (const std::exception& e) {
            Journal::Add(std::string("caught ") + e.what());
        }
        co_await NextFrame{};
        Journal::Add("parent goes on");
    };
    auto childFailsParent = []() -> Routine {
        // With no try block the child's exception ends the parent too, and it is logged once it
        // leaves the outermost routine.
        co_await []() -> Routine {
            throw std::runtime_error("uncaught child failure");
            co_return;
        }();
        Journal::Add("never");
    };
    auto badCondition = []() -> Routine {
        FrameGuard guard;
        // The condition is run by the scheduler and not by the routine's body, yet its exception
        // must end the waiting routine in the same way.
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition failure"); }};
        Journal::Add("never");
    };
    host->StartCoroutine(failsLater());
    RoutineHandle immediate = host->StartCoroutine(failsAtOnce());
    // A failure before the first wait does not reach the caller of StartCoroutine, which gets back
    // a handle that is not running.
    EXPECT_FALSE(immediate.running());
    EXPECT_TRUE(log.HasError({"immediate failure"}));
    host->StartCoroutine(catchesChild());
    host->StartCoroutine(childFailsParent());
    host->StartCoroutine(badCondition());
    eng.Step(3);
    EXPECT_TRUE(log.HasError({"later failure"}));
    EXPECT_TRUE(log.HasError({"uncaught child failure"}));
    EXPECT_TRUE(log.HasError({"condition failure"}));
    EXPECT_EQ(Journal::Count("caught child failure"), 1u);
    EXPECT_EQ(Journal::Count("parent goes on"), 1u);
    EXPECT_EQ(Journal::Count("never"), 0u);
    EXPECT_EQ(ticks, 4);  // the host's other routine went on
    // Three steps gave three updates, so no exception cut a frame short.
    EXPECT_EQ(host->updates, 3);
    EXPECT_EQ(FrameGuard::alive(), 1);  // only the ticker
}

TEST_F(Routines, AnInactiveObjectCannotStartRoutines) {
    LogCapture log;
    Engine eng;
    GameObject* go = GameObject::Create("Off");
    auto* host = go->AddComponent<Probe>();
    go->SetActive(false);
    int ticks = 0;
    RoutineHandle h = host->StartCoroutine(Ticker("t", &ticks));
    EXPECT_FALSE(h.running());
    // No tick and no guard means that the body never began, not even up to its first wait.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(FrameGuard::alive(), 0);
    EXPECT_TRUE(log.HasError({"Off", "inactive"}));
}

// ---- delayed calls by name ----

using DelayedCalls = JournalTest;

TEST_F(DelayedCalls, RunOnceAfterTheDelayInGameTime) {
    struct Case {
        float timeScale;
        uint64_t frame;
    };
    // The due frame is 0.5 s x 60 / timeScale: 30 at scale 1, 60 at 0.5 and 15 at 2.
    for (Case c : {Case{1.0f, 30}, Case{0.5f, 60}, Case{2.0f, 15}}) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale);
        Engine eng;
        Time::set_timeScale(c.timeScale);
        auto* host = GameObject::Create("A")->AddComponent<Probe>();
        std::vector<uint64_t> calls;
        // The name serves to find and cancel the call; what runs is the function passed in.
        host->Invoke("Fire", 0.5f, [&] { calls.push_back(Time::frameCount()); });
        EXPECT_TRUE(host->IsInvoking("Fire"));
        EXPECT_FALSE(host->IsInvoking("Other"));
        eng.Step(100);
        // Comparing the whole list also proves that the call did not repeat in the remaining
        // frames.
        EXPECT_EQ(calls, std::vector<uint64_t>{c.frame});
        EXPECT_FALSE(host->IsInvoking("Fire"));
    }
}

TEST_F(DelayedCalls, FollowTimeScaleChangesWhileWaiting) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    uint64_t at = 0;
    host->Invoke("Fire", 0.5f, [&] { at = Time::frameCount(); });
    eng.Step(15);  // 0.25 s
    Time::set_timeScale(0.0f);
    eng.Step(30);  // paused
    EXPECT_EQ(at, 0u);
    Time::set_timeScale(1.0f);
    // The 0.25 s still missing takes 15 frames after the 45 already run, which gives frame 60.
    eng.Step(30);
    EXPECT_EQ(at, 60u);
}

TEST_F(DelayedCalls, CancelByNameOrAll) {
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    auto* other = GameObject::Create("B")->AddComponent<Probe>();
    int fired = 0, kept = 0, otherHost = 0;
    host->Invoke("Fire", 0.1f, [&] { ++fired; });
    // A second call under the same name is added and does not replace the first, so cancelling the
    // name has to remove both.
    host->Invoke("Fire", 0.2f, [&] { ++fired; });
    host->Invoke("Keep", 0.1f, [&] { ++kept; });
    other->Invoke("Fire", 0.1f, [&] { ++otherHost; });
    host->CancelInvoke("Fire");
    EXPECT_FALSE(host->IsInvoking("Fire"));
    EXPECT_TRUE(other->IsInvoking("Fire"));
    // 20 frames are about 0.33 s, past both delays, so a call that survived would have fired.
    eng.Step(20);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(otherHost, 1);
    host->Invoke("Fire", 0.1f, [&] { ++fired; });
    host->Invoke("Keep", 0.1f, [&] { ++kept; });
    // Without a name, all pending calls of this host are dropped; kept stays at the 1 it reached
    // earlier.
    host->CancelInvoke();
    eng.Step(20);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(DelayedCalls, DoNotRunOnceTheHostIsDestroyed) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    auto* host = go->AddComponent<Probe>();
    int fired = 0;
    host->Invoke("Fire", 0.5f, [&] { ++fired; });
    // Frame 10 is well before the call's due frame of 30, so it is still pending when the host is
    // destroyed.
    eng.Step(10);
    Object::Destroy(go);
    eng.Step(60);
    EXPECT_EQ(fired, 0);

    // the host destroyed by an earlier call of the same frame
    GameObject* b = GameObject::Create("B");
    auto* killer = GameObject::Create("K")->AddComponent<Probe>();
    auto* bHost = b->AddComponent<Probe>();
    // Both calls fall due in the same frame and Kill was scheduled first, so the second call's
    // host disappears while that frame's calls are being run.
    killer->Invoke("Kill", 0.1f, [&] { Object::DestroyImmediate(b); });
    bHost->Invoke("Fire", 0.1f, [&] { ++fired; });
    eng.Step(10);
    EXPECT_EQ(fired, 0);
}

TEST_F(DelayedCalls, AFailingCallIsLoggedAndLaterCallsStillRun) {
    LogCapture log;
    Engine eng;
    auto* host = GameObject::Create("A")->AddComponent<Probe>();
    int fired = 0;
    // Due in the same frame as the call after it, so the exception must not stop the rest of that
    // frame's calls.
    host->Invoke("Broken", 0.1f, [] { throw std::runtime_error("call failure"); });
    host->Invoke("Fine", 0.1f, [&] { ++fired; });
    // a call that schedules itself again with no delay runs on the next frame, not in a loop
    std::function<void()> again = [&] {
        ++fired;
        // The function refers to itself by reference, so the local variable must stay alive while
        // a call is pending. The limit of 5 ends the chain.
        if (fired < 5) host->Invoke("Again", 0.0f, again);
    };
    host->Invoke("Again", 0.5f, again);
    eng.Step(30);
    EXPECT_TRUE(log.HasError({"Broken", "call failure"}));
    // Fine raised the count to 1 at about 0.1 s, and Again ran once on frame 30. Had the zero
    // delay been served in the same frame, the count would already be 5.
    EXPECT_EQ(fired, 2);
    eng.Step(3);
    // Frames 31, 32 and 33 add one call each.
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(host->updates, 33);
}

}  // namespace
}  // namespace engine::test
