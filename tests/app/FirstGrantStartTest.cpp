/*
 * Starts the game headless in a scratch data folder and checks that the starter items are granted
 * once, across restarts and after damage to the stored profile. A StartRun plays the part of one
 * process: its constructor runs the start, and its destructor ends the engine and closes the
 * store. Successive runs are connected through the stored file, so one has to end before the next
 * begins or before a test opens that file itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "rewards/ChestsManager.h"
#include "data/StaticDataContainer.h"
#include "support/LogCapture.h"
#include "support/TestDataRoot.h"

namespace arena {
namespace {

constexpr auto R = ChestPartItemType::Resource;

/// One headless run of the game: the engine loads "SampleScene", whose registry runs the
/// start-up list; the run ends with the pending flush done and the store closed.
struct StartRun {
    // Stays empty until the constructor body, when log already exists and can take in the start-up
    // messages. It also lets the destructor end the engine at a chosen point.
    std::optional<engine::Engine> engine;
    testsupport::LogCapture log;

    StartRun() {
        engine.emplace();
        RegisterGameComponents();
        EXPECT_TRUE(engine->scenes().LoadNow("SampleScene"));
        engine->Step(12);
    }
    ~StartRun() {
        // The engine goes first because its pending flush still needs an open store.
        engine.reset();
        engine::Application::ResetStore();
    }
    DynamicDataContainer& Data() { return *SingletonBehaviour<GameManager>::instance()->GetManager<DynamicDataContainer>(); }
    int Amount(const std::string& ident) { return Data().God().GetItemAmount(R, ident); }
    int Openings(const std::string& chest) {
        auto* registry = SingletonBehaviour<GameManager>::instance();
        return Data().Chests.GetChestCounts(*registry->GetManager<StaticDataContainer>()->GetChestByIdent(chest));
    }
};

// Opens the file through a store of its own, so it sees what reached the disk and not values held
// in memory. A missing profile gives an empty string.
std::string StoredProfile() {
    engine::KeyValueStore disk(engine::Application::persistentDataPath() / "prefs.sqlite");
    return disk.HasKey("god") ? disk.GetString("god") : std::string();
}

TEST(FirstGrant, AFreshStartStoresTheStarterItemsAndLaterStartsDoNotGrantAgain) {
    testsupport::ScopedDataFolder folder;
    {
        StartRun first;
        EXPECT_EQ(first.Amount("coins"), 100);
        EXPECT_EQ(first.Amount("gems"), 5);
        EXPECT_EQ(first.Openings("starter"), 1);
    }
    const std::string stored = StoredProfile();
    EXPECT_NE(stored.find(R"("Ident":"coins","Amount":100)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("Ident":"gems","Amount":5)"), std::string::npos) << stored;
    {
        StartRun second;
        EXPECT_EQ(second.Amount("coins"), 100) << "not granted twice";
        EXPECT_EQ(second.Amount("gems"), 5);
        EXPECT_EQ(second.Openings("starter"), 1);
    }
}

// Only the god entry is damaged, while the chest counters are left as stored. The balance
// therefore falls back from 100 coins to 0, but the count of one opening remains and prevents a
// second grant.
TEST(FirstGrant, ADamagedProfileIsNotGrantedTheStarterChestAgain) {
    testsupport::ScopedDataFolder folder;
    { StartRun first; }
    {
        // The block closes this store before the next run opens the same file.
        engine::KeyValueStore disk(engine::Application::persistentDataPath() / "prefs.sqlite");
        disk.SetString("god", "{\"_items\": [oops");
        disk.Save();
    }
    StartRun damaged;
    EXPECT_EQ(damaged.Amount("coins"), 0) << "the profile starts from its defaults";
    EXPECT_EQ(damaged.Amount("gems"), 0);
    EXPECT_EQ(damaged.Openings("starter"), 1) << "the chest counters still know the grant";
}

}  // namespace
}  // namespace arena
