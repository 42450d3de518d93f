/*
 * Loads small JSON scenes through a real Engine and checks what the world holds afterwards and in
 * which order things happened. The fixture's scene event handlers write to the same Journal as the
 * widgets' messages, so one list shows objects dying, scenes unloading, objects waking and scenes
 * loading in sequence. Tests clear the journal just before the load under test, so the expected
 * lines cover that load alone. LoadNow acts at once and returns success, while LoadScene leaves a
 * request for a later Step to carry out.
 */
#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "Widget.h"
#include "engine/Engine.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {
namespace {

// The members are destroyed in reverse order, so even without TearDown the engine would go before
// the log capture and the asset folder it was pointed at.
class Scenes : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        RegisterTestComponents();
        // A name's position here is its build index: First is 0, Second 1, Faulty 3. Missing is
        // listed but gets no file below.
        assets.Write("scenes/BuildSettings.json",
                     R"({"scenes": ["First", "Second", "Broken", "Faulty", "Missing"]})");
        assets.Write("scenes/First.json",
                     R"({"objects": [{"name": "F1", "components": [{"type": "Widget"}]},
                                                          {"name": "F2", "children": [{"name": "F2a"}]}]})");
        assets.Write("scenes/Second.json",
                     R"({"objects": [{"name": "S1", "components": [{"type": "Widget"}]}]})");
        // The text is cut off in the middle of a value, so parsing fails before there is an object
        // to build.
        assets.Write("scenes/Broken.json", R"({"objects": [{"name": )");
        // The valid S1 stands before the faulty Z on purpose: a loader that built objects while
        // reading would leave S1 behind or journal its Awake.
        assets.Write("scenes/Faulty.json",
                     R"({"objects": [{"name": "S1", "components": [{"type": "Widget"}]},
                                                           {"name": "Z", "components": [{"type": "Unheard"}]}]})");
        // A valid file that the build list does not name, the reverse of Missing.
        assets.Write("scenes/Unlisted.json", R"({"objects": []})");
        EngineOptions options;
        options.assetsRoot = assets.path();
        engine = std::make_unique<Engine>(options);
        // The handler reads the scene's name, so the Scene must still be readable when the unload
        // event fires.
        SceneManager::sceneUnloaded().Subscribe(
            [](Scene* s) { Journal::Add("unloaded " + s->name()); });
        SceneManager::sceneLoaded().Subscribe([](Scene* s, LoadSceneMode mode) {
            Journal::Add("loaded " + s->name() +
                         (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
    }
    void TearDown() override {
        // Destroying the engine may still write to the journal, so it goes before the base class
        // tears down.
        engine.reset();
        JournalTest::TearDown();
    }
    // Looks at the root objects of the active scene, not at children or at objects kept across
    // loads. F2a, a child of F2, would give null.
    GameObject* Find(const std::string& name) {
        for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
            if (go->name() == name) return go;
        return nullptr;
    }

    AssetFolder assets;
    LogCapture log;
    std::unique_ptr<Engine> engine;
};

TEST_F(Scenes, SingleLoadDestroysTheOldSceneThenBuildsTheNewOne) {
    ASSERT_TRUE(engine->scenes().LoadNow("First"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    // A handle turns false once its object is destroyed, which a raw pointer could not show after
    // the load.
    Handle<GameObject> f1(Find("F1"));
    ASSERT_TRUE(f1);

    // Keeper, KeptChild, Holder and Inner are the four survivors counted below. KeptChild is never
    // marked itself and lives on through its parent.
    GameObject* keeper = GameObject::Create("Keeper");
    auto* keeperWidget = keeper->AddComponent<Widget>();
    GameObject* keptChild = GameObject::Create("KeptChild", keeper->transform());
    Object::DontDestroyOnLoad(keeper);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* inner = GameObject::Create("Inner", holder->transform());
    Object::DontDestroyOnLoad(
        inner->AddComponent<Widget>());  // a component's object: its root survives
    Handle<GameObject> hKeeper(keeper), hKeptChild(keptChild), hHolder(holder);
    // Created in First like the others but not marked, so it shows that survival comes from the
    // mark and not from being made by code.
    Handle<GameObject> doomed(GameObject::Create("Doomed"));
    size_t survivors = 4;
    Journal::Clear();

    ASSERT_TRUE(engine->scenes().LoadNow("Second"));
    // The old widget is destroyed before its scene reports unloaded, and the new one wakes before
    // its scene reports loaded. The kept widgets add no line, so they are neither destroyed nor
    // woken again.
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"F1.Widget.OnDestroy", "unloaded First", "S1.Widget.Awake",
                                        "loaded Second single"}));
    EXPECT_FALSE(f1);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(hKeeper);
    EXPECT_TRUE(hKeptChild);
    EXPECT_TRUE(hHolder);
    EXPECT_EQ(keeper->scene(), engine->world().dontDestroyOnLoadScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
    // Four survivors plus S1 make 5; F1, F2, F2a and Doomed are gone.
    EXPECT_EQ(engine->world().objectCount(), survivors + 1);
    // No frame has run before this, so both widgets count exactly these two updates, whether kept
    // or newly loaded.
    engine->Step(2);
    EXPECT_EQ(keeperWidget->updates, 2);
    EXPECT_EQ(Find("S1")->GetComponent<Widget>()->updates, 2);

    // reloading the active scene replaces it with a fresh copy
    Handle<GameObject> s1(Find("S1"));
    Journal::Clear();
    ASSERT_TRUE(engine->scenes().LoadNow("Second"));
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"S1.Widget.OnDestroy", "unloaded Second", "S1.Widget.Awake",
                                        "loaded Second single"}));
    // The new S1 has the same name but is another object, so the old handle must not find it.
    EXPECT_FALSE(s1);
    EXPECT_TRUE(Find("S1"));
}

TEST_F(Scenes, SingleLoadUnloadsAdditiveScenesToo) {
    ASSERT_TRUE(engine->scenes().LoadNow("First"));
    Scene* first = SceneManager::GetActiveScene();
    ASSERT_TRUE(engine->scenes().LoadNow("Second", LoadSceneMode::Additive));
    // The additive load has made Second the active scene: Find searches that scene alone, and S1
    // is found in it.
    Scene* second = SceneManager::GetActiveScene();
    Handle<GameObject> s1(Find("S1"));
    ASSERT_TRUE(s1);
    Journal::Clear();

    ASSERT_TRUE(engine->scenes().LoadNow("First"));
    // Second, loaded last, is torn down completely before First, and both are gone before the new
    // F1 wakes.
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"S1.Widget.OnDestroy", "unloaded Second", "F1.Widget.OnDestroy",
                                        "unloaded First", "F1.Widget.Awake", "loaded First single"}));
    EXPECT_FALSE(s1) << "an additive scene's objects do not outlive a single-mode load";
    // Both pointers are read after their scenes were unloaded, so a Scene object has to outlive
    // its unloading.
    EXPECT_FALSE(first->isLoaded());
    EXPECT_FALSE(second->isLoaded());
    EXPECT_EQ(engine->world().LoadedScenes(), std::vector<Scene*>{SceneManager::GetActiveScene()});
    EXPECT_EQ(engine->world().objectCount(), 3u) << "F1, F2, F2a and nothing of the additive scene";
}

TEST_F(Scenes, RequestedLoadsHappenAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine->scenes().LoadNow("First"));
    Widget* w = Find("F1")->GetComponent<Widget>();
    Journal::Clear();
    // This leaves a request and touches nothing yet, as the unchanged active scene and the empty
    // journal show.
    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(Journal::lines().empty());
    // The widget dies during the step, so the test keeps a handle and does not touch w afterwards.
    Handle<Widget> hw(w);
    engine->Step(1);
    EXPECT_FALSE(hw);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(Journal::lines().back(), "loaded Second single");
    // The count comes from the list, so Broken and Missing are included although they cannot be
    // loaded.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 5);
    EXPECT_EQ(SceneManager::GetBuildIndex("Faulty"), 3);
    // Having a scene file is not enough for an index; a name outside the list gives -1.
    EXPECT_EQ(SceneManager::GetBuildIndex("Unlisted"), -1);
}

TEST_F(Scenes, ASceneThatCannotBeLoadedIsReportedAndChangesNothing) {
    ASSERT_TRUE(engine->scenes().LoadNow("First"));
    struct Case {
        const char* scene;
        std::vector<std::string> mentions;
    };
    // Five different failures: an unknown name, a file that is not listed, a listed name without a
    // file, cut-off JSON and an unknown component type. The last must name the file, the object
    // and the type.
    const Case cases[] = {
        {"Nowhere", {"Nowhere"}},
        {"Unlisted", {"Unlisted"}},
        {"Missing", {"Missing"}},
        {"Broken", {"Broken.json"}},
        {"Faulty", {"Faulty.json", "Z", "Unheard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Journal::Clear();
        size_t errorsBefore = log.errors().size();
        size_t objects = engine->world().objectCount();
        Handle<GameObject> f1(Find("F1"));
        EXPECT_FALSE(engine->scenes().LoadNow(c.scene));
        // This has to be an ASSERT, because the next check takes the last error and would read
        // from an empty list if nothing was logged.
        ASSERT_GT(log.errors().size(), errorsBefore);
        for (const auto& m : c.mentions)
            EXPECT_NE(log.errors().back().find(m), std::string::npos) << log.errors().back();
        EXPECT_TRUE(f1);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
        // An unchanged count proves that Faulty's valid S1 was not left in the world.
        EXPECT_EQ(engine->world().objectCount(), objects);
        // The streamed front() is evaluated only when the check fails, so it is not called on an
        // empty journal.
        EXPECT_TRUE(Journal::lines().empty()) << Journal::lines().front();
    }
    // a requested load of a faulty scene fails the same way at the end of the frame
    SceneManager::LoadScene("Faulty");
    engine->Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(Find("F1"));
}

TEST(SceneList, AFaultyListLoadsNoSceneAndNamesTheFileAndMember) {
    struct Case {
        const char* list;
        const char* mention;
    };
    // Covers an entry of the wrong type, an empty name, an unknown member beside a good list and a
    // list that is absent. In the last case the error to find is the missing 'scenes', not the
    // unknown 'scene'.
    const Case cases[] = {
        {R"({"scenes": ["First", 3, "Second"]})", "field 'scenes[1]'"},
        {R"({"scenes": ["First", ""]})", "field 'scenes[1]'"},
        {R"({"scenes": ["First"], "scene": ["Second"]})", "field 'scene': unknown member"},
        {R"({"scene": ["First"]})", "field 'scenes': missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        AssetFolder assets;
        assets.Write("scenes/BuildSettings.json", c.list);
        assets.Write("scenes/First.json", R"({"objects": []})");
        EngineOptions options;
        options.assetsRoot = assets.path();
        Engine engine(options);
        // The capture starts after the engine is built, so the expected error has to come from the
        // calls below.
        LogCapture log;
        // not the part of the list before the fault
        EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
        // First is listed in these cases or has a valid file, yet it must not load while the list
        // is faulty.
        EXPECT_FALSE(engine.scenes().LoadNow("First"));
        EXPECT_TRUE(log.HasError({"BuildSettings.json", c.mention})) << ::testing::PrintToString(log.errors());
    }
}

}  // namespace
}  // namespace engine::test
