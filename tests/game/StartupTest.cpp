/*
 * Boots registries of managers and checks what they hold, in which order and from which frame.
 * Most scene tests load SampleScene and reach its registry through the GameManager singleton,
 * while others add ProbeRegistry to a bare object. In both cases the framework list fills the
 * registry before the creating call returns, and the game's own list follows one Step later. The
 * failure tests break the framework list on purpose, with a duplicate key or absent data, and
 * check that the managers before the break stay registered and that nothing after it is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

#include "core/CoroutineManager.h"
#include "core/LocalizationManager.h"
#include "core/ScenesManager.h"
#include "data/ServerManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "game/GM.h"
#include "game/GameComponents.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "rewards/AdsDisablerManager.h"
#include "rewards/ChestsManager.h"
#include "rewards/ShopManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "services/gif/GifManager.h"
#include "services/haptics/VibroManager.h"
#include "services/internet/InternetManager.h"
#include "services/quality/PerformanceManager.h"
#include "services/rateus/RateUsManager.h"
#include "services/sdk/LocalAppEventsClient.h"
#include "services/sdk/SdkClients.h"
#include "services/slowmotion/SlowMotionManager.h"
#include "services/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "services/tutorial/TutorialManager.h"
#include "ui/UiManager.h"

using namespace arena;
using namespace engine;

namespace {

// Empty marker manager. Finding it in a registry proves that ProbeRegistry got past the awaited
// framework list.
struct GameListProbe : engine::Behaviour, IBaseManager {};

/// Same shape as GM: the framework list, then the game's own list one frame later.
class ProbeRegistry : public GenericGameManager<GameStaticDataContainer, GameDynamicDataContainer> {
protected:
    // The probe is added only once the awaited base routine has completed normally. If the
    // framework list stops midway, the probe never appears, and both failure tests rely on that.
    Routine Instantiate() override {
        co_await GenericGameManager::Instantiate();
        AddManager<GameListProbe>();
        // Comes after AddManager, so it does not delay the probe. The one-frame gap the tests see
        // arises in the awaited base call above.
        co_await NextFrame{};
    }
};

class Startup : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the engine already exists when the
    // component types are registered, although it is declared further down.
    Startup() { RegisterGameComponents(); }
    engine::Engine engine;
};

}  // namespace

// The expected list has 22 keys for 20 managers, because the static and dynamic data containers
// are each entered twice: under their game type and under their base type.
TEST_F(Startup, SampleSceneBootsTheRegistryWithTheCoreListInOrder) {
    // No Step follows the load, so this also checks that the framework list is complete by the
    // time LoadNow returns.
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    GameManager* gm = SingletonBehaviour<GameManager>::instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(dynamic_cast<GM*>(gm), nullptr);
    // the managers placed beside the registry in the scene come first, in component order
    std::vector<std::type_index> expected = {typeid(SoundManager),
                                             typeid(AdsManager),
                                             typeid(AdsDisablerManager),
                                             typeid(SlowMotionManager),
                                             typeid(TutorialManager),
                                             typeid(InternetManager),
                                             typeid(GifManager),
                                             typeid(PerformanceManager),
                                             typeid(CoroutineManager),
                                             typeid(LocalizationManager),
                                             typeid(GameStaticDataContainer),
                                             typeid(AnalyticsManager),
                                             typeid(UiManager),
                                             typeid(ChestsManager),
                                             typeid(GameDynamicDataContainer),
                                             // cached by the save manager's load, which runs while it is added
                                             typeid(DynamicDataContainer),
                                             // cached by the first-grant check of the same load
                                             typeid(StaticDataContainer),
                                             typeid(ServerManager),
                                             typeid(ShopManager),
                                             typeid(ScenesManager),
                                             typeid(VibroManager),
                                             typeid(RateUsManager)};
    // Compared as readable names, since a mismatch between type_index values would not tell which
    // manager is out of place.
    std::vector<std::string> names, expectedNames;
    for (auto key : gm->Keys()) names.push_back(DemangledName(key));
    for (auto key : expected) expectedNames.push_back(DemangledName(key));
    EXPECT_EQ(names, expectedNames);
    // Both keys must lead to the same object. A base-type lookup that yielded a second container
    // would split the data between two instances.
    EXPECT_EQ(gm->GetManager<StaticDataContainer>(), gm->GetManager<GameStaticDataContainer>());
    EXPECT_EQ(gm->GetManager<DynamicDataContainer>(), gm->GetManager<GameDynamicDataContainer>());
    EXPECT_EQ(gm->EntryCount(), expected.size()) << "base-type lookups are cached once";
}

TEST_F(Startup, AFirstStartReportsTheRegistrationToAnalyticsOnce) {
    auto appEvents = std::make_shared<LocalAppEventsClient>(LocalAppEventsClientDesc{1});
    // Installed before the scene loads, because the report is made during startup and would
    // otherwise miss this client.
    SdkClients::Current().SetAppEvents(appEvents);
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    // Several frames are run so that a second report from a later frame would also be counted. The
    // check below is for exactly one.
    engine.Step(5);
    int registrations = 0;
    for (const auto& call : appEvents->calls())
        if (call.call == "LogAppEvent" && call.name == "fb_mobile_complete_registration") ++registrations;
    EXPECT_EQ(registrations, 1) << "the data root's first start reaches the analytics manager";
}

TEST_F(Startup, TheGamesOwnListAddsThePublisherCatalogueOneFrameLater) {
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    GameManager* gm = SingletonBehaviour<GameManager>::instance();
    ASSERT_NE(gm, nullptr);
    // Checked before the first Step, so the test fails if the game's list ever runs together with
    // the framework list.
    EXPECT_FALSE(gm->HasManager<TolmIntegrationManager>());
    engine.Step();
    EXPECT_TRUE(gm->HasManager<TolmIntegrationManager>());
    auto keys = gm->Keys();
    // Guards the iterator arithmetic below: stepping back three from the end of a shorter vector
    // is undefined behaviour.
    ASSERT_GE(keys.size(), 3u);
    const std::vector<std::type_index> gameList(keys.end() - 3, keys.end());
    EXPECT_EQ(gameList, (std::vector<std::type_index>{typeid(TolmIntegrationManager), typeid(SampleSceneCameraManager),
                                                      typeid(SampleSceneManager)}))
        << "the game's list runs after the framework list, in its own order";
}

TEST_F(Startup, GameListWaitsOneFrameForTheFrameworkList) {
    // A bare object without a scene, so whatever the registry holds was added by its own lists.
    auto* go = engine::GameObject::Create("Registry");
    auto* registry = go->AddComponent<ProbeRegistry>();
    EXPECT_TRUE(registry->HasManager<ScenesManager>()) << "the framework list runs while the component is created";
    EXPECT_FALSE(registry->HasManager<GameListProbe>());
    engine.Step();
    EXPECT_TRUE(registry->HasManager<GameListProbe>());
}

TEST_F(Startup, DuplicateKeyStopsTheListAtThatStep) {
    testsupport::LogCapture log;
    auto* go = engine::GameObject::Create("Registry");
    // placed beside the registry at design time, so step 1 registers it and step 4 collides
    go->AddComponent<LocalizationManager>();
    auto* registry = go->AddComponent<ProbeRegistry>();
    EXPECT_TRUE(registry->HasManager<LocalizationManager>());
    // CoroutineManager comes just before LocalizationManager in the framework list, so its
    // presence shows that the list ran right up to the collision.
    EXPECT_TRUE(registry->HasManager<CoroutineManager>());
    EXPECT_FALSE(registry->HasManager<StaticDataContainer>()) << "steps after the failing one do not run";
    EXPECT_TRUE(log.Contains("same key"));
    // One frame is enough for the probe in an ordinary start, so three frames without it show that
    // the game's list was abandoned and not merely late.
    engine.Step(3);
    EXPECT_FALSE(registry->HasManager<GameListProbe>());
}

TEST_F(Startup, ReloadingTheSceneKeepsTheFirstRegistry) {
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    GameManager* first = SingletonBehaviour<GameManager>::instance();
    engine.Step(2);  // the game's own list too
    // Counted after the game's list has run. Taken earlier, its late additions would look like
    // entries caused by the reload.
    size_t entries = first->EntryCount();
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    engine.Step(2);
    EXPECT_EQ(SingletonBehaviour<GameManager>::instance(), first);
    EXPECT_EQ(first->EntryCount(), entries);
    // The registry lives in the scene that loading leaves alone, which is why the pointer taken
    // before the reload can still be used here.
    EXPECT_EQ(first->gameObject()->scene(), engine.world().dontDestroyOnLoadScene());
}

// Builds its own engine instead of using the fixture, because the assets root has to be set
// through the options before the engine is constructed.
TEST(StartupWithoutData, AMissingStaticDataStopsTheListAtThatStep) {
    testsupport::LogCapture log;
    // Declared before the engine, so it is destroyed after it and the directory outlives its user.
    testsupport::TempDir assets;
    // The settings file is the one asset written. It names a scene but supplies no static data,
    // which is what makes the list fail.
    assets.Write("scenes/BuildSettings.json", R"({"scenes": ["Empty"]})");
    engine::EngineOptions options;
    options.assetsRoot = assets.path();
    engine::Engine engine(options);
    RegisterGameComponents();
    auto* registry = engine::GameObject::Create("Registry")->AddComponent<ProbeRegistry>();
    // These two precede the static data in the framework list and must survive its failure. The
    // managers checked after it come later in the list and must be absent.
    EXPECT_TRUE(registry->HasManager<CoroutineManager>());
    EXPECT_TRUE(registry->HasManager<LocalizationManager>());
    EXPECT_FALSE(registry->HasManager<StaticDataContainer>());
    EXPECT_FALSE(registry->HasManager<AnalyticsManager>());
    EXPECT_FALSE(registry->HasManager<ServerManager>());
    EXPECT_FALSE(registry->HasManager<ScenesManager>());
    EXPECT_TRUE(log.Contains("StaticData"));
    engine.Step(2);
    EXPECT_FALSE(registry->HasManager<GameListProbe>());
}
