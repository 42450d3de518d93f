/*
 * Checks that a component bound to one scene by name is initialised and released in step with that
 * scene as scenes load, reload and switch. The fixture writes a small asset directory, loads the
 * first scene and puts the switching component and the bound component on one host object that
 * survives loads. The bound component logs its hooks to a vector, and tests step the engine or
 * switch scenes and compare that log, in which Init and Release have to alternate, beginning with
 * Init.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/BaseSceneManager.h"
#include "core/Scenes.h"
#include "core/ScenesManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

class ArenaBound : public BaseSceneManager {
public:
    // Borrowed, and to be set before the first frame: the hooks write through it without a null
    // check.
    std::vector<std::string>* calls = nullptr;

protected:
    std::string GetSceneName() override { return "Arena"; }
    void Init() override { calls->push_back("Init"); }
    void Release() override { calls->push_back("Release"); }
};

// Both scenes are listed in the build settings; the test of an unknown name relies on "Nowhere"
// being absent.
void WriteAssets(const testsupport::TempDir& dir) {
    dir.Write("scenes/BuildSettings.json", R"({"scenes": ["Arena", "Other"]})");
    dir.Write("scenes/Arena.json", R"({"objects": [{"name": "Floor"}]})");
    dir.Write("scenes/Other.json", R"({"objects": [{"name": "Menu"}]})");
}

class SceneLifecycle : public ::testing::Test {
protected:
    SceneLifecycle() : engine(Options()) {
        engine.scenes().LoadNow("Arena");
        host = engine::GameObject::Create("Managers");
        // A switch replaces the loaded scene, so without this the host and both components would
        // go with it.
        engine::Object::DontDestroyOnLoad(host);
        scenes = host->AddComponent<ScenesManager>();
        bound = host->AddComponent<ArenaBound>();
        // Early enough, because Init waits for the first step and does not run inside
        // AddComponent.
        bound->calls = &calls;
    }
    engine::EngineOptions Options() {
        WriteAssets(assets);
        engine::EngineOptions o;
        o.assetsRoot = assets.path();
        return o;
    }
    /// A switch finishes once the engine has applied the load at the end of a frame.
    void Switch(const std::string& name, bool force) {
        scenes->SwitchToScene(name, force);
        engine.Step(2);
    }

    // Has to stay above engine: members are built in declaration order, and the call to Options()
    // that feeds the engine already writes into this directory. Destruction runs in reverse, so
    // the directory also outlives the engine.
    testsupport::TempDir assets;
    engine::Engine engine;
    engine::GameObject* host;
    ScenesManager* scenes;
    ArenaBound* bound;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(SceneLifecycle, InitRunsAtFirstActivationWhenItsSceneIsActive) {
    EXPECT_TRUE(calls.empty()) << "nothing before the first activation";
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Init"}));
}

TEST_F(SceneLifecycle, ForcedReloadGivesOneReleaseThenOneInit) {
    engine.Step();
    Switch("Arena", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "Release", "Init"}));
    // A forced reload counts as a switch, so the previous and the current scene are the same here.
    EXPECT_EQ(scenes->GetPreviousState(), std::optional<std::string>("Arena"));
    EXPECT_EQ(scenes->GetCurrentState(), "Arena");
    Switch("Arena", true);
    Switch("Arena", true);
    // One Init at the start, then a Release and an Init for each of three reloads: 1 + 3 * 2 = 7,
    // with Init at the even indices.
    EXPECT_EQ(calls.size(), 7u);
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], i % 2 == 0 ? "Init" : "Release") << i;
}

TEST_F(SceneLifecycle, SwitchToTheActiveSceneWithoutForceDoesNothing) {
    engine.Step();
    EXPECT_EQ(scenes->GetPreviousState(), std::nullopt);
    bool stillRunning = false;
    // The lambda stays in a named variable because the coroutine reaches its captures through the
    // closure, which must still exist whenever the routine resumes.
    auto waitForever = [&]() -> engine::Routine {
        while (true) {
            stillRunning = true;
            co_await engine::NextFrame{};
        }
    };
    // The routine never ends by itself, so it stops running only if something stops it.
    auto routine = scenes->StartCoroutine(waitForever());
    Switch("Arena", false);
    EXPECT_TRUE(routine.running()) << "no routine of the scenes manager is stopped";
    EXPECT_EQ(scenes->GetPreviousState(), std::nullopt);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init"}));
    EXPECT_TRUE(stillRunning);
}

TEST_F(SceneLifecycle, LeavingAndReturningAlternates) {
    engine.Step();
    Switch("Other", false);
    EXPECT_EQ(scenes->GetCurrentState(), "Other");
    EXPECT_EQ(scenes->GetPreviousState(), std::optional<std::string>("Arena"));
    Switch("Arena", false);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "Release", "Init"}));
}

TEST_F(SceneLifecycle, RepeatedNotificationsCallNothing) {
    engine.Step();
    // a second load of the bound scene while inited (an additive copy) calls nothing
    engine.scenes().LoadNow("Arena", engine::LoadSceneMode::Additive);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init"}));
    Switch("Other", false);
    // Leaving while two copies of the scene are loaded still gives a single Release.
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "Release"}));
}

TEST_F(SceneLifecycle, AnUnloadOfTheBoundSceneBeforeAnyInitCallsNothing) {
    // the bound scene stays loaded under an additive one, so the manager starts uninitialised
    engine::Scene* arenaScene = engine::SceneManager::GetActiveScene();
    ASSERT_EQ(arenaScene->name(), "Arena");
    engine.scenes().LoadNow("Other", engine::LoadSceneMode::Additive);
    engine.Step();
    // An assertion that ends the test, since the notification below proves nothing if Init has
    // already run.
    ASSERT_FALSE(bound->inited());
    // Raised by hand while the scene is in fact still loaded, so the notification alone is tested.
    engine::SceneManager::sceneUnloaded().Invoke(arenaScene);
    EXPECT_TRUE(calls.empty()) << "a Release without an Init before it";
    EXPECT_FALSE(bound->inited());
    // the manager still reacts to its scene afterwards
    Switch("Arena", false);
    EXPECT_EQ(calls, (std::vector<std::string>{"Init"}));
}

TEST_F(SceneLifecycle, UnknownSceneNameIsPassedOnAndReportedByTheEngine) {
    testsupport::LogCapture log;
    engine.Step();
    Switch("Nowhere", false);
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(scenes->GetCurrentState(), "Arena");
    // The active scene was never left, so no Release is due.
    EXPECT_EQ(calls, (std::vector<std::string>{"Init"}));
}

TEST_F(SceneLifecycle, NextSceneIndexWrapsAfterTheLastScene) {
    EXPECT_EQ(Scenes::nextSceneIndex(), 0) << "the active scene has index 0, the last of one counted scene";
}

TEST_F(SceneLifecycle, ARealSwitchAbandonsTheSwitchStillWaiting) {
    engine.Step();
    auto waitForever = [&]() -> engine::Routine {
        while (true) co_await engine::NextFrame{};
    };
    auto routine = scenes->StartCoroutine(waitForever());
    // Called directly and not through Switch, because the check below has to come before any step:
    // the routines are stopped within the call.
    scenes->SwitchToScene("Arena", true);
    EXPECT_FALSE(routine.running()) << "every routine of the scenes manager is stopped";
    engine.Step(2);
    // The new switch is not caught by its own clean-up and runs to the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "Release", "Init"}));
}

namespace {

class FailingBound : public ArenaBound {
public:
    // Read at each Init, so a test can let a later attempt succeed.
    bool fail = true;

protected:
    void Init() override {
        // Logs first, so that the attempt that throws is in the log as well.
        ArenaBound::Init();
        if (fail) throw std::runtime_error("boom");
    }
};

}  // namespace

TEST_F(SceneLifecycle, AFailingInitEndsOnlyItselfAndTheOthersStillAlternate) {
    testsupport::LogCapture log;
    std::vector<std::string> failingCalls;
    auto* failing = host->AddComponent<FailingBound>();
    failing->calls = &failingCalls;
    // The exception must not leave this step, and the other component on the same host must still
    // get its Init.
    engine.Step();
    EXPECT_TRUE(failing->initFailed()) << "a run tells a scene that was not built by this";
    EXPECT_FALSE(bound->initFailed());
    failing->fail = false;
    Switch("Arena", true);
    // The failed Init counts as one that ran: the reload calls Release before it tries Init again.
    EXPECT_EQ(failingCalls, (std::vector<std::string>{"Init", "Release", "Init"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"Init", "Release", "Init"}));
    EXPECT_FALSE(failing->initFailed()) << "an Init that returns clears the failure";
    EXPECT_TRUE(log.Contains("boom"));
}
