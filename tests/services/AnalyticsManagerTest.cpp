/*
 * Tests how an analytics manager passes events on to its list of back-ends, using local clients
 * that record the calls made to them. The fixture installs both clients before a manager is
 * created, and the tests compare the recorded calls. The two built-in back-ends differ in timing:
 * metrics gets a report and a flush inside the send, while app events gets its log only once its
 * client is initialised, which takes some frames. The order of sends and engine.Step calls
 * therefore decides what a test may expect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AppmetricaAnalyticsManager.h"
#include "services/analytics/FacebookAnalyticsManager.h"
#include "services/sdk/LocalAnalyticsReporter.h"
#include "services/sdk/LocalAppEventsClient.h"
#include "services/sdk/SdkClients.h"
#include "support/TestDataRoot.h"

using namespace arena;

namespace {

int CountCalls(const SdkCallWindow& calls, const std::string& call) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const SdkCall& c) { return c.call == call; }));
}

// A call without a name gives the bare call, as "Init"; one with a name gives "LogAppEvent
// level_start". Calls, names and order can then be compared in one expression, but parameters are
// not part of it.
std::vector<std::string> CallNames(const SdkCallWindow& calls) {
    std::vector<std::string> names;
    for (const SdkCall& c : calls)
        names.push_back(c.call + (c.name ? " " + *c.name : std::string()));
    return names;
}

/// Records what the app-events client looked like during each frame's LateUpdate.
class FrameWatcher : public engine::Behaviour {
public:
    std::function<void()> onLateUpdate;

protected:
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

/// A back-end appended by a test; it records the events it receives into a shared journal.
class RecordingBackEnd : public BaseAnalyticsManager {
public:
    // Not owned. Back-ends may share one journal, which puts their calls in a single order; it has
    // to outlive the sends.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // Kept for comparing addresses. After the send it may point to an event that is gone, as when
    // a temporary was sent, so it must not be read through.
    const AnalyticsEvent* lastEvent = nullptr;

    void SendEvent(const AnalyticsEvent& analyticsEvent) override {
        lastEvent = &analyticsEvent;
        if (journal) journal->push_back(label + ":" + analyticsEvent.Name);
    }
};

class ThrowingBackEnd : public BaseAnalyticsManager {
public:
    void SendEvent(const AnalyticsEvent& analyticsEvent) override {
        throw std::runtime_error("back-end failed on " + analyticsEvent.Name);
    }
};

class AnalyticsDispatch : public ::testing::Test {
protected:
    // The members' initialisers run before this body, so both clients exist here. They have to be
    // installed before CreateManager, as the manager's Init already calls the app-events client.
    AnalyticsDispatch() {
        SdkClients::Current().SetAppEvents(appEvents);
        SdkClients::Current().SetAnalyticsReporter(metrics);
    }

    // Unless the client was ready beforehand, its Init has been called by the time this returns,
    // but it completes only as frames are stepped.
    AnalyticsManager* CreateManager() {
        return engine::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    }
    // The manager's Init starts the client's initialisation; these frames finish it.
    void FinishInitialisation() { engine.Step(kInitFrames); }

    // Given to the client below as well as to Step, so the frames needed and the frames waited
    // cannot drift apart.
    static constexpr int kInitFrames = 3;
    testsupport::ScopedDataFolder dataDir;
    engine::Engine engine;
    std::shared_ptr<LocalAppEventsClient> appEvents =
        std::make_shared<LocalAppEventsClient>(LocalAppEventsClientDesc{kInitFrames});
    std::shared_ptr<LocalAnalyticsReporter> metrics = std::make_shared<LocalAnalyticsReporter>();
};

}  // namespace

TEST_F(AnalyticsDispatch, BuildsAppEventsThenMetricsBackEndsAndInitialisesThemOnce) {
    AnalyticsManager* analytics = CreateManager();

    auto managers = analytics->managers();
    ASSERT_EQ(managers.size(), 2u);
    // The casts test the order as well as the types: with the two back-ends swapped, both would
    // give null.
    auto* appEventsBackEnd = dynamic_cast<FacebookAnalyticsManager*>(managers[0]);
    auto* metricsBackEnd = dynamic_cast<AppmetricaAnalyticsManager*>(managers[1]);
    ASSERT_NE(appEventsBackEnd, nullptr);
    ASSERT_NE(metricsBackEnd, nullptr);
    // the back-ends are components on the manager's own object
    auto onObject = analytics->gameObject()->GetComponents<BaseAnalyticsManager>();
    ASSERT_EQ(onObject.size(), 2u);
    EXPECT_EQ(onObject[0], appEventsBackEnd);
    EXPECT_EQ(onObject[1], metricsBackEnd);

    // only the app-events back-end acts on Init: one initialisation, nothing else yet
    EXPECT_EQ(CallNames(appEvents->calls()), (std::vector<std::string>{"Init"}));
    EXPECT_TRUE(metrics->calls().empty());

    FinishInitialisation();
    EXPECT_EQ(CallNames(appEvents->calls()), (std::vector<std::string>{"Init", "ActivateApp"}));
}

TEST_F(AnalyticsDispatch, InitialisedClientIsActivatedWithoutAnotherInitialisation) {
    // a client initialised before the manager exists (a real service may be ready at start-up)
    appEvents->Init(nullptr);
    FinishInitialisation();
    ASSERT_TRUE(appEvents->IsInitialized());

    // The one Init in the list is the test's own call above; with a ready client the manager goes
    // straight to ActivateApp, with no frame in between.
    CreateManager();
    EXPECT_EQ(CallNames(appEvents->calls()), (std::vector<std::string>{"Init", "ActivateApp"}));
}

TEST_F(AnalyticsDispatch, EventSentDuringInitialisationReachesAppEventsAtTheEndOfTheReadyFrame) {
    AnalyticsManager* analytics = CreateManager();
    struct Seen {
        uint64_t frame;
        bool initialised;
        int logged;
    };
    std::vector<Seen> seen;
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<FrameWatcher>();
    // Runs inside LateUpdate, so it sees the state late in a frame but before the end-of-frame
    // work. seen is captured by reference and keeps growing with later steps, so its size is
    // checked right after the first three.
    watcher->onLateUpdate = [&] {
        seen.push_back({engine::Time::frameCount(), appEvents->IsInitialized(),
                        CountCalls(appEvents->calls(), "LogAppEvent")});
    };

    analytics->SendEvent(AnalyticsEvent("level_start", AnalyticsParams{{"level", int32_t{1}}}));

    // metrics hears at once, flushed right after the report
    ASSERT_EQ(CallNames(metrics->calls()),
              (std::vector<std::string>{"ReportEvent level_start", "SendEventsBuffer"}));
    EXPECT_EQ(CountCalls(appEvents->calls(), "LogAppEvent"), 0);

    engine.Step(kInitFrames);
    ASSERT_EQ(seen.size(), static_cast<size_t>(kInitFrames));
    for (const Seen& s : seen) {
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        // Frames 1 and 2 must show false and frame 3 true. The log is still missing in frame 3's
        // LateUpdate yet present once Step returns, which places it between the two.
        EXPECT_EQ(s.initialised, s.frame == kInitFrames);
        EXPECT_EQ(s.logged, 0) << "the log waits for the end of the frame";
    }
    EXPECT_EQ(CallNames(appEvents->calls()),
              (std::vector<std::string>{"Init", "ActivateApp", "LogAppEvent level_start"}));
    const SdkCall& logged = appEvents->calls().back();
    EXPECT_FALSE(logged.valueToSum.has_value());
    EXPECT_FALSE(logged.params.has_value()) << "parameters never reach app events";

    // the wait ends one frame after logging and logs nothing more
    engine.Step(1);
    // The routine that waited for the client has gone, so a pending send leaves nothing running;
    // the five further steps look for a repeated log.
    EXPECT_EQ(engine.routines().routineCount(), 0u);
    engine.Step(5);
    EXPECT_EQ(CountCalls(appEvents->calls(), "LogAppEvent"), 1);
    EXPECT_EQ(CountCalls(metrics->calls(), "ReportEvent"), 1);
}

TEST_F(AnalyticsDispatch, EachPendingEventIsLoggedOnceInSendOrder) {
    AnalyticsManager* analytics = CreateManager();
    analytics->SendEvent(AnalyticsEvent("first"));
    // "first" is sent before frame 1 and "second" after it. Both wait for the client to be ready
    // at frame 3, so this checks that events held back together come out in the order they were
    // sent.
    engine.Step(1);
    analytics->SendEvent(AnalyticsEvent("second"));
    engine.Step(kInitFrames + 2);
    EXPECT_EQ(CallNames(appEvents->calls()),
              (std::vector<std::string>{"Init", "ActivateApp", "LogAppEvent first",
                                        "LogAppEvent second"}));
}

TEST_F(AnalyticsDispatch, EventToAReadyClientIsLoggedInsideTheSendCall) {
    AnalyticsManager* analytics = CreateManager();
    FinishInitialisation();
    analytics->SendEvent(AnalyticsEvent("level_start"));
    EXPECT_EQ(CallNames(appEvents->calls()),
              (std::vector<std::string>{"Init", "ActivateApp", "LogAppEvent level_start"}));
}

TEST_F(AnalyticsDispatch, ColonsBecomeUnderscoresForAppEventsOnly) {
    AnalyticsManager* analytics = CreateManager();
    FinishInitialisation();
    struct Case {
        std::string sent;
        std::string appEventName;
    };
    // Each colon is replaced on its own: "::a::" has two at either end and becomes "__a__".
    const Case cases[] = {
        {"share:replay:started", "share_replay_started"},
        {"share:replay:completed", "share_replay_completed"},
        {"level_finish", "level_finish"},
        {"::a::", "__a__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        analytics->SendEvent(AnalyticsEvent(c.sent));
        // A send adds a report and then a flush to metrics, so the report is the last call but
        // one; with fewer than two calls, size() - 2 would wrap around.
        ASSERT_GE(metrics->calls().size(), 2u);
        const SdkCall& report = metrics->calls()[metrics->calls().size() - 2];
        EXPECT_EQ(report.call, "ReportEvent");
        EXPECT_EQ(report.name, c.sent);
        EXPECT_FALSE(report.params.has_value())
            << "an event without parameters is reported by name alone";
        EXPECT_EQ(metrics->calls().back().call, "SendEventsBuffer");
        EXPECT_EQ(appEvents->calls().back().call, "LogAppEvent");
        EXPECT_EQ(appEvents->calls().back().name, c.appEventName);
    }
}

TEST_F(AnalyticsDispatch, MetricsReceiveEveryParameterWithItsOwnType) {
    AnalyticsManager* analytics = CreateManager();
    AnalyticsParams params{{"level", int32_t{3}},
                           {"result", std::string("win")},
                           {"time", uint32_t{75}},
                           {"price", 0.99f},
                           {"empty", std::string()}};
    analytics->SendEvent(AnalyticsEvent("level_finish", params));

    ASSERT_EQ(metrics->calls().size(), 2u);
    const SdkCall& report = metrics->calls()[0];
    ASSERT_TRUE(report.params.has_value());
    EXPECT_EQ(*report.params, params);
    // Checks the held type by itself: 75 has to stay unsigned and 0.99f a float. The index is the
    // position in params, so a new entry ahead of these moves it.
    EXPECT_TRUE(std::holds_alternative<uint32_t>((*report.params)[2].second));
    EXPECT_TRUE(std::holds_alternative<float>((*report.params)[3].second));

    // an empty table is still a table, not an absent one
    analytics->SendEvent(AnalyticsEvent("empty", AnalyticsParams{}));
    ASSERT_TRUE(metrics->calls()[2].params.has_value());
    EXPECT_TRUE(metrics->calls()[2].params->empty());
}

TEST_F(AnalyticsDispatch, ProgressionEventsAndPausesProduceNoOutsideTraffic) {
    AnalyticsManager* analytics = CreateManager();
    AnalyticsProgressionEvent progression("progression", AnalyticsParams{{"level", int32_t{1}}});

    // before and after the client is ready
    analytics->SendProgressionEvent(progression);
    analytics->OnApplicationPause(true);
    FinishInitialisation();
    analytics->SendProgressionEvent(progression);
    analytics->OnApplicationPause(true);
    // Gives a wrongly queued log time to appear, since a send to a client that is not ready shows
    // up only after some frames.
    engine.Step(5);

    EXPECT_EQ(CallNames(appEvents->calls()), (std::vector<std::string>{"Init", "ActivateApp"}));
    EXPECT_TRUE(metrics->calls().empty());
}

TEST_F(AnalyticsDispatch, FixedNoticesLogOneAppEventAndNothingForMetrics) {
    struct Case {
        std::function<void(AnalyticsManager&)> send;
        std::string appEventName;
    };
    const Case cases[] = {
        {[](AnalyticsManager& a) { a.SendRegistrationCompleted(); },
         "fb_mobile_complete_registration"},
        {[](AnalyticsManager& a) { a.SendTutorialCompleted(); }, "fb_mobile_tutorial_completion"},
    };
    AnalyticsManager* analytics = CreateManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appEventName);
        // Marks where this case's calls begin. In the first case it is 1, just after Init, and
        // ActivateApp comes in ahead of the log, so the loop below picks out LogAppEvent alone; in
        // the second case it is 3.
        size_t before = appEvents->calls().size();
        c.send(*analytics);  // still initialising on the first case, ready on the second
        engine.Step(kInitFrames + 1);
        std::vector<SdkCall> logs;
        for (size_t i = before; i < appEvents->calls().size(); ++i)
            if (appEvents->calls()[i].call == "LogAppEvent") logs.push_back(appEvents->calls()[i]);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].name, c.appEventName);
        EXPECT_FALSE(logs[0].valueToSum.has_value());
        EXPECT_FALSE(logs[0].params.has_value());
    }
    EXPECT_TRUE(metrics->calls().empty());
}

TEST_F(AnalyticsDispatch, ResumeWithAReadyClientActivatesTheAppOnce) {
    AnalyticsManager* analytics = CreateManager();
    FinishInitialisation();
    // Going into the pause adds nothing; the extra ActivateApp comes from the resume, at once, as
    // no frame is stepped before the check.
    analytics->OnApplicationPause(true);
    analytics->OnApplicationPause(false);
    EXPECT_EQ(CallNames(appEvents->calls()),
              (std::vector<std::string>{"Init", "ActivateApp", "ActivateApp"}));
    engine.Step(kInitFrames + 1);
    EXPECT_EQ(appEvents->calls().size(), 3u);
}

TEST_F(AnalyticsDispatch, ResumeDuringInitialisationStartsASecondOneWhoseCompletionActivates) {
    AnalyticsManager* analytics = CreateManager();
    // The first initialisation runs over frames 1 to 3. The second begins after frame 1 and needs
    // three frames of its own, so it ends at frame 4; each completion activates the app
    // separately.
    engine.Step(1);
    analytics->OnApplicationPause(false);
    EXPECT_EQ(CallNames(appEvents->calls()), (std::vector<std::string>{"Init", "Init"}));
    EXPECT_EQ(appEvents->pendingInitialisations(), 2u);

    engine.Step(kInitFrames - 1);  // the first initialisation finishes
    EXPECT_EQ(CountCalls(appEvents->calls(), "ActivateApp"), 1);
    engine.Step(1);  // the second one, a frame later
    EXPECT_EQ(CallNames(appEvents->calls()),
              (std::vector<std::string>{"Init", "Init", "ActivateApp", "ActivateApp"}));
    EXPECT_EQ(appEvents->pendingInitialisations(), 0u);
}

TEST_F(AnalyticsDispatch, FanOutGivesTheOneEventToEveryBackEndInListOrder) {
    AnalyticsManager* analytics = CreateManager();
    FinishInitialisation();
    std::vector<std::string> journal;
    auto* first = analytics->AddManager<RecordingBackEnd>();
    auto* second = analytics->AddManager<RecordingBackEnd>();
    // One journal for both, so its entries show which back-end was called first. They stand at
    // positions 2 and 3, behind the two built-in ones.
    first->journal = second->journal = &journal;
    first->label = "first";
    second->label = "second";
    ASSERT_EQ(analytics->managers().size(), 4u);
    EXPECT_EQ(analytics->managers()[2], first);
    EXPECT_EQ(first->gameObject(), analytics->gameObject());

    AnalyticsEvent event("level_start", AnalyticsParams{{"level", int32_t{1}}});
    analytics->SendEvent(event);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:level_start", "second:level_start"}));
    EXPECT_EQ(first->lastEvent, &event) << "the event is handed over, not copied";
    EXPECT_EQ(second->lastEvent, &event);
    EXPECT_EQ(appEvents->calls().back().name, "level_start");
    EXPECT_EQ(metrics->calls().size(), 2u);
}

TEST_F(AnalyticsDispatch, BackEndErrorEndsTheFanOutAndReachesTheSender) {
    AnalyticsManager* analytics = CreateManager();
    FinishInitialisation();
    std::vector<std::string> journal;
    // The list is now app events, metrics, the throwing one, the recorder. The exception passes
    // out through SendEvent, so the first two have had the event and the last has not; nothing is
    // taken back.
    analytics->AddManager<ThrowingBackEnd>();
    auto* after = analytics->AddManager<RecordingBackEnd>();
    after->journal = &journal;

    EXPECT_THROW(analytics->SendEvent(AnalyticsEvent("level_start")), std::runtime_error);
    EXPECT_TRUE(journal.empty()) << "back-ends after the failing one do not get the event";
    EXPECT_EQ(CountCalls(metrics->calls(), "ReportEvent"), 1) << "those before it did";
}

TEST_F(AnalyticsDispatch, DestroyedBackEndIsSkipped) {
    AnalyticsManager* analytics = CreateManager();
    engine::Object::DestroyImmediate(dynamic_cast<engine::Component*>(analytics->managers()[0]));
    ASSERT_EQ(analytics->managers().size(), 1u);

    analytics->SendEvent(AnalyticsEvent("level_start"));
    // The resume has to cope with the destroyed back-end too. The client's initialisation was
    // already under way, and the steps give a stray log time to show.
    analytics->OnApplicationPause(false);
    engine.Step(kInitFrames + 1);
    EXPECT_EQ(CountCalls(metrics->calls(), "ReportEvent"), 1);
    EXPECT_EQ(CountCalls(appEvents->calls(), "LogAppEvent"), 0);
}

TEST_F(AnalyticsDispatch, WaitInitRunsTheCallbackOnceAndRefusesAnEmptyOne) {
    AnalyticsManager* analytics = CreateManager();
    auto* appEventsBackEnd = dynamic_cast<FacebookAnalyticsManager*>(analytics->managers()[0]);
    ASSERT_NE(appEventsBackEnd, nullptr);
    EXPECT_THROW(appEventsBackEnd->WaitInit(nullptr), std::invalid_argument);

    int runs = 0;
    appEventsBackEnd->WaitInit([&] { ++runs; });
    // Two frames are one short of ready, so nothing runs; the next three cover the ready frame and
    // two more, which would expose a second run.
    engine.Step(kInitFrames - 1);
    EXPECT_EQ(runs, 0);
    engine.Step(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(AnalyticsDispatch, RegistryAddsTheManagerWithItsBackEnds) {
    auto* gm = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
    auto* analytics = gm->AddManager<AnalyticsManager>();
    EXPECT_EQ(SingletonBehaviour<GameManager>::instance()->GetManager<AnalyticsManager>(),
              analytics);
    EXPECT_EQ(analytics->gameObject(), gm->gameObject());
    EXPECT_EQ(analytics->managers().size(), 2u);

    SingletonBehaviour<GameManager>::instance()->GetManager<AnalyticsManager>()->SendEvent(
        AnalyticsEvent("share:replay:started"));
    // The event went out before the client was ready, so app events needs these three frames;
    // metrics had it at once, with its colons kept.
    engine.Step(kInitFrames);
    EXPECT_EQ(appEvents->calls().back().name, "share_replay_started");
    EXPECT_EQ(metrics->calls()[0].name, "share:replay:started");
}
