/*
 * Checks the game's own field in the player profile, the current level index, from its setter
 * through JSON to a saved store. The first tests work on the profile and its container alone. The
 * GameSave tests build a full registry of managers over a temporary data folder, and they imitate
 * a restart by dropping the session and the store and then starting again. They look at both the
 * live profile and the text stored under "god".
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "data/ServerManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameUserData.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// Counts registration events; a count of 0 after a start shows that the stored profile was not
// taken for a new player.
class RegistrationCounter : public BaseAnalyticsManager {
public:
    int count = 0;
    void SendRegistrationCompleted() override { ++count; }
};

TEST(LevelProgress, WritingTheIndexComparesAsWrittenAndStoresNoNegatives) {
    struct Case {
        int32_t stored;
        int32_t written;
        int32_t expected;
        int events;
    };
    const Case cases[] = {
        {0, -3, 0, 1},  // differs from 0 as written, so it raises though 0 stays
        {0, 0, 0, 0},  {0, 1, 1, 1}, {4, 4, 4, 0}, {4, 5, 5, 1}, {4, -1, 0, 1}, {4, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", written " +
                     std::to_string(c.written));
        GameUserData user;
        // Set before subscribing, so the events counted come from the second write alone.
        user.set_CurrentLevelIndex(c.stored);
        int events = 0;
        user.UserDataChangedEvent.Subscribe([&] { ++events; });
        // Writing -1 over 4 raises one event, because -1 differs from 4, and stores 0.
        user.set_CurrentLevelIndex(c.written);
        EXPECT_EQ(user.CurrentLevelIndex(), c.expected);
        EXPECT_EQ(events, c.events);
    }
}

TEST(LevelProgress, TheGameRootHoldsAGameProfileFromConstruction) {
    GameDynamicDataContainer root;
    // Goes through the base type on purpose: God() must return the same game profile whether it is
    // called on the base or on the derived container.
    DynamicDataContainer& asFramework = root;
    EXPECT_NE(dynamic_cast<GameUserData*>(&asFramework.God()), nullptr);
    EXPECT_EQ(&asFramework.God(), &root.God());
    EXPECT_EQ(root.God().CurrentLevelIndex(), 0);
    // the framework sees the game's fields when it writes the profile through its base type
    EXPECT_NE(asFramework.God().ToJson().find(R"("_currentLevelIndex":0})"), std::string::npos);
}

TEST(LevelProgress, ADocumentWithoutTheIndexLeavesItAndANegativeOneReadsAsZero) {
    GameUserData user;
    user.set_CurrentLevelIndex(4);
    // Loads through the base reference, so the game's field is read only if the call reaches the
    // derived profile.
    UserData& profile = user;
    profile.FromJsonOverwrite(R"({"_name":"Ann"})");
    EXPECT_EQ(user.CurrentLevelIndex(), 4);
    EXPECT_EQ(user.Name(), "Ann");
    profile.FromJsonOverwrite(R"({"_currentLevelIndex":-7})");
    EXPECT_EQ(user.CurrentLevelIndex(), 0);
    EXPECT_THROW(profile.FromJsonOverwrite(R"({"_currentLevelIndex":"one"})"),
                 engine::SerializationError);
    EXPECT_EQ(user.CurrentLevelIndex(), 0);
}

/// Runs of the game's data root with the save manager over a store in a temporary folder.
class GameSave : public ::testing::Test {
protected:
    struct Session {
        // Declared first so that it exists before the constructor creates game objects and is
        // destroyed after the other members.
        engine::Engine engine;
        std::shared_ptr<GameDynamicDataContainer> data =
            std::make_shared<GameDynamicDataContainer>();
        RegistrationCounter* registrations = nullptr;
        ServerManager* server = nullptr;
        // The analytics counter is registered before the data and the ServerManager, so it is
        // already in place when they are added.
        Session() {
            auto* registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
            registrations =
                registry->AddManager<AnalyticsManager>()->AddManager<RegistrationCounter>();
            registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
            server = registry->AddManager<ServerManager>();
        }
    };

    GameSave() { engine::Application::SetDataFolder(folder.path()); }
    ~GameSave() override {
        // The session goes first, while the data folder still points at the temporary one, so
        // nothing it writes on the way out lands elsewhere. The folder member itself outlives this
        // body.
        session.reset();
        engine::Application::ResetStore();
        engine::Application::SetDataFolder({});
    }
    // Ends the previous run, drops the store object so that the next use reads the folder again,
    // and builds a new session. A reference returned by an earlier call is dangling afterwards.
    Session& Start() {
        session.reset();
        engine::Application::ResetStore();
        return session.emplace();
    }
    static std::string Stored() { return engine::Application::Store().GetString("god"); }

    testsupport::LogCapture log;
    testsupport::TempDir folder;
    std::optional<Session> session;
};

TEST_F(GameSave, TheProfileDocumentEndsWithTheLevelIndexAndSurvivesARestart) {
    Session& first = Start();
    first.data->God().AddItemAmount(ChestPartItemType::Resource, "coins", 5);
    first.data->God().set_CurrentLevelIndex(3);
    // The time comes from the profile, not from a clock in the test. On a first start the
    // registration and login times are equal, so one value fills both places in the expected text.
    const uint32_t login = first.data->God().Statistics().LastLoginTime();
    const std::string t = std::to_string(login);
    EXPECT_EQ(
        Stored(),
        R"({"_statistics":{"_registrationTime":)" + t + R"(,"_lastLoginTime":)" + t +
            R"(,"_gamesStarted":0,"_gamesFinished":0},)"
            R"("_items":[{"Type":0,"Ident":"coins","Amount":5}],"_name":"","_currentLevelIndex":3})");
    EXPECT_TRUE(log.Contains(Stored())) << "the saved text is logged";
    first.engine.Step(12);

    Session& second = Start();
    EXPECT_EQ(second.registrations->count, 0);
    EXPECT_EQ(second.data->God().CurrentLevelIndex(), 3);
    EXPECT_EQ(second.data->God().GetItemAmount(ChestPartItemType::Resource, "coins"), 5);
}

TEST_F(GameSave, AStoredProfileWithoutTheIndexKeepsTheConstructionValue) {
    engine::Application::Store().SetString(
        "god",
        R"({"_statistics":{"_registrationTime":100,"_lastLoginTime":200,"_gamesStarted":2,"_gamesFinished":1},)"
        R"("_items":[{"Type":1,"Ident":"box","Amount":1}],"_name":"Old"})");
    // Start() drops the store object, so the text has to be written out before that.
    engine::Application::Store().Save();

    Session& s = Start();
    EXPECT_EQ(s.registrations->count, 0)
        << "a document from before the index existed is no first start";
    EXPECT_EQ(s.data->God().CurrentLevelIndex(), 0);
    EXPECT_EQ(s.data->God().Name(), "Old");
    // The test changes nothing after Start(), so this text shows that starting alone saves the
    // profile: the registration time stays 100, the login time is renewed and the index is added.
    const nlohmann::json god = nlohmann::json::parse(Stored());
    EXPECT_EQ(god["_statistics"]["_registrationTime"], 100);
    EXPECT_NE(god["_statistics"]["_lastLoginTime"], 200);
    EXPECT_EQ(god["_currentLevelIndex"], 0) << "the next save writes the index";
    EXPECT_FALSE(log.Contains("unreadable"));
}

}  // namespace
}  // namespace arena
