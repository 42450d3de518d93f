/*
 * Checks saving and loading by running whole application lives against a store in a folder of
 * their own. A Session wires the data, the registry and the ServerManager together, and the load
 * has finished when its constructor returns. From then on changes to the data are written to the
 * store at once, and one flush to the file follows 0.1 s after the last change. Tests look at the
 * store through Stored and at the file through OnDisk, and use Restart to begin the next run,
 * which sees only what was flushed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeUtils.h"
#include "data/DynamicDataContainer.h"
#include "data/JsonUtils.h"
#include "data/ServerManager.h"
#include "data/chests/ChestPartItem.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"
#include "support/TestDataRoot.h"

namespace arena {
namespace {

using testsupport::LogCapture;

constexpr auto R = ChestPartItemType::Resource;

// rfind with start position 0 can match only at the very beginning, so this is a starts-with test
// that does not search the rest of the line.
int CountLines(const LogCapture& log, const std::string& prefix) {
    int n = 0;
    for (const auto& line : log.lines)
        if (line.message.rfind(prefix, 0) == 0) ++n;
    return n;
}

/// One run of the application: an engine, the registry with the data root, whose registration
/// event is counted, then the save manager, whose load runs when its object becomes active.
struct Session {
    // Declared first, so it is built before the constructor creates game objects and is destroyed
    // after the other members.
    engine::Engine engine;
    GameManager* registry = nullptr;
    int registrations = 0;
    std::shared_ptr<DynamicDataContainer> data = std::make_shared<DynamicDataContainer>();
    ServerManager* server = nullptr;
    std::vector<std::string> journal;  // what had happened when OnUserLoaded was raised

    // Whatever takes part in the load has to be in place before it runs: the grant check, the
    // registration counter and the OnUserLoaded handler. An event raised before its handler is
    // subscribed would be missed and the counts would be wrong.
    explicit Session(DynamicDataContainer::FirstGrantCheck firstGrant = {}) {
        data->SetFirstGrantCheck(std::move(firstGrant));
        registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
        data->OnRegistered.Subscribe([this] { ++registrations; });
        registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
        auto* object = engine::GameObject::Create("Server");
        // Kept inactive while the component is added, otherwise its load would start before the
        // handler is subscribed and before the registry knows the server.
        object->SetActive(false);
        server = object->AddComponent<ServerManager>();
        server->OnUserLoaded.Subscribe([this] {
            // Both entries record the state at the moment of the event, so a later save cannot
            // hide a wrong order. One event adds two entries.
            journal.push_back(std::string("loaded:") + (server->UserLoaded() ? "true" : "false"));
            journal.push_back("god stored:" + std::string(Store().HasKey("god") ? "yes" : "no"));
        });
        registry->AddManager(server);
        object->SetActive(true);
    }
    static engine::KeyValueStore& Store() { return engine::Application::Store(); }
    /// Runs past any pending flush.
    void Settle() { engine.Step(12); }
};

class SaveAndLoad : public ::testing::Test {
protected:
    ~SaveAndLoad() override { session.reset(); }

    /// Ends the run without flushing (the store is dropped as a crash would drop it) and starts
    /// the next one on the reopened store.
    Session& Restart(DynamicDataContainer::FirstGrantCheck firstGrant = {}) {
        // The run must end before its store is dropped, and the store must go before the next run
        // starts; otherwise that run would read unflushed values from memory rather than the file.
        session.reset();
        engine::Application::ResetStore();
        session.emplace(std::move(firstGrant));
        return *session;
    }
    /// Puts documents on disk before the first run, as an earlier build would have left them.
    void Seed(const std::vector<std::pair<std::string, std::string>>& documents) {
        // Save puts the documents, and any deletion made before, on disk, and ResetStore makes the
        // next run read them from there.
        for (const auto& [key, text] : documents) Session::Store().SetString(key, text);
        Session::Store().Save();
        engine::Application::ResetStore();
    }
    static nlohmann::json Stored(const std::string& key) {
        return nlohmann::json::parse(Session::Store().GetString(key));
    }
    /// What the store file holds, read through a second connection.
    std::optional<std::string> OnDisk(const std::string& key) const {
        // A connection of its own sees only what was flushed, not what the running store still
        // holds. nullopt tells a missing key from an empty text.
        engine::KeyValueStore disk(folder.path() / "prefs.sqlite");
        if (!disk.HasKey(key)) return std::nullopt;
        return disk.GetString(key);
    }

    testsupport::ScopedDataFolder folder;  // before the session: it ends after it
    std::optional<Session> session;
};

TEST_F(SaveAndLoad, FirstStartReportsTheRegistrationOnceAndStoresAFreshProfile) {
    LogCapture log;
    const uint32_t before = TimeUtils::EpochNow();
    Session& s = session.emplace();
    const uint32_t after = TimeUtils::EpochNow();

    EXPECT_EQ(s.registrations, 1);
    EXPECT_TRUE(s.server->UserLoaded());
    EXPECT_EQ(s.journal, (std::vector<std::string>{"loaded:true", "god stored:yes"}))
        << "Init's login time was saved before the profile was reported loaded";
    nlohmann::json god = Stored("god");
    const uint32_t login = god["_statistics"]["_lastLoginTime"];
    EXPECT_EQ(god["_statistics"]["_registrationTime"], login);
    EXPECT_GE(login, before);
    EXPECT_LE(login, after);
    EXPECT_EQ(s.data->God().Statistics().LastLoginTime(), login);
    EXPECT_FALSE(Session::Store().HasKey("chests")) << "no chest was opened";
    EXPECT_EQ(CountLines(log, R"({"_statistics":)"), 1) << "every saved document is logged";
    for (const auto& line : log.lines)
        if (line.message.rfind('{', 0) == 0)
            EXPECT_EQ(line.type, engine::LogType::Debug) << "a whole document is detail, not news: " << line.message;

    EXPECT_EQ(OnDisk("god"), std::nullopt) << "the flush waits 0.1 s";
    s.Settle();
    EXPECT_EQ(CountLines(log, "ServerManager.ForceSave"), 1);
    EXPECT_EQ(OnDisk("god"), Session::Store().GetString("god"));
    EXPECT_EQ(s.registrations, 1);
}

TEST_F(SaveAndLoad, SecondStartReadsTheProfileAndOnlyMovesTheLoginTime) {
    Session& first = session.emplace();
    first.data->God().AddItemAmount(R, "coins", 7);
    first.data->God().set_Name("Ann");
    first.data->Chests.IncreaseChest([] {
        ChestStaticData chest;
        chest.Ident = "daily";
        return chest;
    }());
    // Restart drops what is not flushed, so the changes must reach the file first. The values
    // compared later are copied, as first is gone after Restart.
    first.Settle();
    const nlohmann::json firstGod = Stored("god");
    const std::string chests = Session::Store().GetString("chests");
    const uint32_t registered = firstGod["_statistics"]["_registrationTime"];

    // stored times are whole seconds: wait for the next one so the new login can differ
    while (TimeUtils::EpochNow() == registered)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    Session& second = Restart();
    EXPECT_EQ(second.registrations, 0);
    EXPECT_TRUE(second.server->UserLoaded());
    EXPECT_EQ(second.data->God().GetItemAmount(R, "coins"), 7);
    EXPECT_EQ(second.data->God().Name(), "Ann");
    const nlohmann::json god = Stored("god");
    EXPECT_EQ(god["_statistics"]["_registrationTime"], registered);
    EXPECT_GT(god["_statistics"]["_lastLoginTime"].get<uint32_t>(), registered);
    EXPECT_EQ(Session::Store().GetString("chests"), chests)
        << "loading alone does not rewrite the chests";
    ChestStaticData daily;
    daily.Ident = "daily";
    EXPECT_EQ(second.data->Chests.GetChestCounts(daily), 1);
}

TEST_F(SaveAndLoad, DocumentsAreStoredCompactInDeclarationOrder) {
    Session& s = session.emplace();
    UserData& god = s.data->God();
    god.AddItemAmount(R, "coins", 5);
    god.AddItemAmount(ChestPartItemType::Social, "fb\"x\"", 1);
    god.set_Name("Zo\xc3\xab");
    const uint32_t login = god.Statistics().LastLoginTime();
    // A first start sets both times to the same value, so login fills both places. Kinds are
    // stored as numbers, the quotes in the Ident are escaped, and the name's non-ASCII letter is
    // stored as it is, not as an escape.
    EXPECT_EQ(
        Session::Store().GetString("god"),
        R"({"_statistics":{"_registrationTime":)" + std::to_string(login) +
            R"(,"_lastLoginTime":)" + std::to_string(login) +
            R"(,"_gamesStarted":0,"_gamesFinished":0},"_items":[{"Type":0,"Ident":"coins","Amount":5},)"
            R"({"Type":2,"Ident":"fb\"x\"","Amount":1}],"_name":"Zoë"})");

    ChestStaticData daily;
    daily.Ident = "daily";
    ChestPartItem gems;
    gems.Type = ChestPartItemType::Resource;
    gems.Ident = "gems";
    s.data->Chests.IncreaseChestPartCount(daily, gems);
    s.data->Chests.IncreaseChest(daily);
    const uint32_t opened = s.data->Chests.GetChestLastUpdateTime(daily);
    EXPECT_EQ(Session::Store().GetString("chests"),
              R"({"_chests":[{"Ident":"daily","Tries":1,"Count":1,"LastUpdateTime":)" +
                  std::to_string(opened) +
                  R"(,"partsCounts":[{"Ident":"Resource_gems","Count":1}]}]})");
}

TEST_F(SaveAndLoad, AnUnsetNameIsStoredAsTheEmptyString) {
    session.emplace();
    // An unset name must still be written, as empty text and not as null or a missing field.
    EXPECT_EQ(Stored("god")["_name"], "");
    EXPECT_EQ(Stored("god")["_items"], nlohmann::json::array());
}

TEST_F(SaveAndLoad, ABurstOfChangesStoresEveryTimeAndFlushesOnceAfterTheLast) {
    Session& s = session.emplace();
    s.Settle();
    LogCapture log;
    for (int frame = 0; frame < 5; ++frame) {  // 5 frames of 1/60 s: all within 0.1 s
        s.data->God().AddItemAmount(R, "coins", 1);
        // Each frame adds one coin before this check and one after it, so frame 2 has 2 * 2 + 1 =
        // 5 here. Five frames with two changes each make the ten logged documents.
        EXPECT_EQ(nlohmann::json::parse(Session::Store().GetString("god"))["_items"][0]["Amount"],
                  2 * frame + 1)
            << "the store holds the latest state at once";
        s.data->God().AddItemAmount(R, "coins", 1);
        s.engine.Step();
    }
    EXPECT_EQ(CountLines(log, R"({"_statistics":)"), 10);
    EXPECT_EQ(CountLines(log, "ServerManager.ForceSave"), 0);
    const std::string latest = Session::Store().GetString("god");
    EXPECT_NE(OnDisk("god"), latest) << "nothing flushed yet";

    // The last change came one frame before the loop ended, so this makes 5/60 = 0.083 s since
    // then, but 9/60 = 0.15 s since the first change. No flush yet shows that the delay counts
    // from the last change.
    s.engine.Step(4);  // still within 0.1 s of the last change
    EXPECT_EQ(CountLines(log, "ServerManager.ForceSave"), 0);
    s.Settle();
    EXPECT_EQ(CountLines(log, "ServerManager.ForceSave"), 1);
    EXPECT_EQ(OnDisk("god"), latest);
    s.Settle();
    EXPECT_EQ(CountLines(log, "ServerManager.ForceSave"), 1);
}

// All fragments have to occur in one and the same error line; pieces spread over several lines do
// not count. An empty list would match any error.
bool HasErrorNaming(const LogCapture& log, const std::vector<std::string>& fragments) {
    for (const auto& line : log.lines) {
        if (line.type != engine::LogType::Error) continue;
        bool all = true;
        for (const auto& fragment : fragments) all &= line.message.find(fragment) != std::string::npos;
        if (all) return true;
    }
    return false;
}

TEST_F(SaveAndLoad, AnUnreadableProfileIsKeptAsANewNumberedCopyAndIsNotAFirstStart) {
    // Its counters come before the bad Amount, so a reader that applied fields as it went would
    // leave _gamesStarted at 3. The test expects 0.
    const std::string partlyValid =
        R"({"_statistics":{"_registrationTime":5,"_lastLoginTime":5,"_gamesStarted":3,"_gamesFinished":1},)"
        R"("_items":[{"Type":0,"Ident":"coins","Amount":"many"}],"_name":"Zed"})";
    // Each one fails in its own way: a wrong type deep inside well-formed JSON, text cut short, an
    // array in place of an object, a null item, and no text at all.
    const std::string documents[] = {
        partlyValid,
        R"({"_statistics":{"_registrationTime":5},"_name":)",
        R"(["not","a","profile"])",
        R"({"_items":[null]})",
        "",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        // Clears the copies of the previous round; with .corrupt and .corrupt.1 seeded again, 2 is
        // the next free number each time.
        Session::Store().DeleteAll();
        Seed({{"god", document},
              {"god.corrupt", "a copy an older build kept"},
              {"god.corrupt.1", "an earlier copy"}});
        LogCapture log;
        Session& s = Restart();

        EXPECT_EQ(s.registrations, 0) << "the user existed: no second registration";
        EXPECT_TRUE(s.server->UserLoaded());
        EXPECT_EQ(s.journal.size(), 2u) << "OnUserLoaded was raised";
        EXPECT_EQ(Session::Store().GetString("god.corrupt.2"), document);
        EXPECT_EQ(Session::Store().GetString("god.corrupt.1"), "an earlier copy")
            << "an earlier copy is never overwritten";
        EXPECT_EQ(Session::Store().GetString("god.corrupt"), "a copy an older build kept");
        EXPECT_TRUE(HasErrorNaming(log, {"\"god\"", "\"god.corrupt.2\""}))
            << "an error names the key and where its text went";

        const nlohmann::json god = Stored("god");
        EXPECT_EQ(god["_statistics"]["_gamesStarted"], 0)
            << "nothing of the bad document was applied";
        EXPECT_EQ(god["_statistics"]["_registrationTime"], god["_statistics"]["_lastLoginTime"]);
        EXPECT_EQ(god["_name"], "");
        s.Settle();
        EXPECT_EQ(OnDisk("god.corrupt.2"), document) << "the copy is flushed with the fresh profile";
        EXPECT_EQ(OnDisk("god.corrupt.1"), "an earlier copy");
        EXPECT_EQ(OnDisk("god"), Session::Store().GetString("god"));
    }
}

TEST_F(SaveAndLoad, AProfileThatIsNotTextIsKeptAsideWithItsValue) {
    Seed({});
    Session::Store().SetInt("god", 41);
    Session::Store().Save();
    LogCapture log;
    Session& s = Restart();
    EXPECT_EQ(s.registrations, 0);
    // The value is kept aside with its kind, an integer staying an integer, rather than turned
    // into text. No earlier copy exists here, so numbering starts at 1.
    EXPECT_EQ(Session::Store().KindOf("god.corrupt.1"), engine::KeyValueStore::ValueKind::Int);
    EXPECT_EQ(Session::Store().GetInt("god.corrupt.1"), 41);
    EXPECT_TRUE(HasErrorNaming(log, {"\"god\"", "not text", "\"god.corrupt.1\""}));
    EXPECT_EQ(Stored("god")["_name"], "") << "a fresh profile was stored in its place";
}

TEST_F(SaveAndLoad, ADamagedStoreFileIsAKnownUserNotAFreshInstall) {
    session.emplace().Settle();
    // The session and its store go first, so that neither is still using the file when it is
    // overwritten with bytes that are no SQLite database.
    session.reset();
    engine::Application::ResetStore();
    folder.dir().Write("prefs.sqlite", std::string(4096, 'x'));

    LogCapture log;
    Session& s = Restart();
    EXPECT_EQ(s.registrations, 0);
    EXPECT_TRUE(s.server->UserLoaded());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "prefs.sqlite.corrupt"));
    EXPECT_TRUE(HasErrorNaming(log, {"ServerManager", "prefs.sqlite.corrupt"}));
}

TEST_F(SaveAndLoad, AnAbsentProfileOnAHealthyStoreIsAFirstStart) {
    Seed({{"chests", R"({"_chests":[]})"}});
    Session& s = Restart();
    EXPECT_EQ(s.registrations, 1);
    EXPECT_FALSE(Session::Store().HasKey("god.corrupt.1"));
}

TEST_F(SaveAndLoad, AnUnreadableChestStateStartsEmptyAndKeepsTheProfile) {
    Session& first = session.emplace();
    first.data->God().AddItemAmount(R, "coins", 3);
    first.Settle();
    session.reset();
    engine::Application::ResetStore();
    // Seeded into the store that already has the flushed profile, so only the chests are bad and
    // the 3 coins must survive.
    Seed({{"chests", R"({"_chests":[{"Ident":"daily","Count":"two"}]})"},
          {"chests.corrupt.1", "an earlier copy"}});

    LogCapture log;
    Session& s = Restart();
    EXPECT_EQ(s.registrations, 0);
    EXPECT_EQ(s.data->God().GetItemAmount(R, "coins"), 3);
    ChestStaticData daily;
    daily.Ident = "daily";
    EXPECT_EQ(s.data->Chests.GetChestCounts(daily), 0);
    EXPECT_EQ(Session::Store().GetString("chests.corrupt.2"),
              R"({"_chests":[{"Ident":"daily","Count":"two"}]})");
    EXPECT_EQ(Session::Store().GetString("chests.corrupt.1"), "an earlier copy");
    // The bad text is gone from its key and no fresh one replaces it, because the chests are not
    // written until one of them changes.
    EXPECT_FALSE(Session::Store().HasKey("chests")) << "the bad value does not trip the next start";
    EXPECT_TRUE(log.Contains("\"chests\""));
    EXPECT_TRUE(s.server->UserLoaded());
}

TEST_F(SaveAndLoad, TheRegisteredFirstGrantCheckRunsOnFirstInitAndEveryInit) {
    ChestStaticData starter;
    starter.Ident = "starter";
    int calls = 0;
    auto grant = [&](DynamicDataContainer& data) {
        ++calls;
        // The chest doubles as the mark that the grant was made. On a first start FirstInit grants
        // and Init finds the count at 1, so the coins stay at 50 and do not reach 100.
        if (data.Chests.GetChestCounts(starter) > 0) return;
        data.Chests.IncreaseChest(starter);
        data.God().AddItemAmount(R, "coins", 50);
    };
    Session& first = Restart(grant);
    EXPECT_EQ(calls, 2) << "FirstInit, then Init";
    EXPECT_EQ(first.data->God().GetItemAmount(R, "coins"), 50);
    EXPECT_TRUE(Session::Store().HasKey("chests")) << "the granted chest was saved";
    first.Settle();

    calls = 0;
    Session& second = Restart(grant);
    EXPECT_EQ(calls, 1) << "Init only";
    EXPECT_EQ(second.data->God().GetItemAmount(R, "coins"), 50) << "granted once";

    calls = 0;
    Session::Store().SetString("god", "{broken");
    // SetString alone does not reach the file, and Restart drops whatever is unflushed, so the
    // broken text needs this Save.
    Session::Store().Save();
    Restart(grant);
    EXPECT_EQ(calls, 1) << "an unreadable profile is no first start";
}

TEST_F(SaveAndLoad, TheFlushDelayRunsOnRealTime) {
    for (float scale : {0.0f, 0.05f}) {
        SCOPED_TRACE(scale);
        Session& s = Restart();
        s.Settle();
        // At scale 0 game time stands still, so a delay counted in game time would never end; at
        // 0.05 the 12 frames cover 0.2 * 0.05 = 0.01 s, far short of 0.1.
        engine::Time::set_timeScale(scale);
        LogCapture log;
        s.data->God().AddItemAmount(R, "coins", 1);
        s.engine.Step(12);  // 0.2 s of real time, at most 0.01 s of game time
        EXPECT_EQ(CountLines(log, "ServerManager.ForceSave"), 1);
        EXPECT_EQ(OnDisk("god"), Session::Store().GetString("god"));
        engine::Time::set_timeScale(1.0f);
    }
}

TEST_F(SaveAndLoad, TheGeneralOperationsReadAndWriteWithoutFlushingOrLogging) {
    Session& s = session.emplace();
    s.Settle();
    LogCapture log;
    ChestsDataContainer chests;
    ChestStaticData box;
    box.Ident = "box";
    chests.IncreaseChest(box);
    s.server->Save("extra", chests);
    EXPECT_EQ(Session::Store().GetString("extra"), JsonUtils::ToJson(chests));
    EXPECT_TRUE(log.lines.empty());

    ChestsDataContainer copy;
    EXPECT_TRUE(s.server->Load("extra", copy));
    EXPECT_EQ(copy.GetChestCounts(box), 1);
    // A missing key returns false and leaves the target alone: copy keeps the count of 1 from the
    // load before.
    EXPECT_FALSE(s.server->Load("missing", copy));
    EXPECT_EQ(copy.GetChestCounts(box), 1);

    // This change starts the flush delay, and ClearAll comes before it ends. The flush then has to
    // write the emptied store, not bring the profile back.
    s.data->God().AddItemAmount(R, "coins", 1);
    s.server->ClearAll();
    EXPECT_FALSE(Session::Store().HasKey("god"));
    EXPECT_FALSE(Session::Store().HasKey("extra"));
    EXPECT_EQ(s.data->God().GetItemAmount(R, "coins"), 1) << "objects in memory are not reset";
    s.Settle();
    EXPECT_EQ(OnDisk("god"), std::nullopt) << "the next flush writes the clearing";
}

TEST_F(SaveAndLoad, ChangesAfterTheComponentIsGoneAreNotSaved) {
    Session& s = session.emplace();
    s.Settle();
    // The data outlives the component that saves it, so later changes must no longer reach that
    // component; the stored profile keeps the empty item list it had before. s.server must not be
    // used past this point.
    engine::Object::DestroyImmediate(s.server->gameObject());
    s.data->God().AddItemAmount(R, "coins", 1);
    s.data->God().Statistics().set_GamesStarted(1);
    s.engine.Step(12);
    EXPECT_EQ(Stored("god")["_items"], nlohmann::json::array());
}

// A new user meets the tutorial until it is done; a user known from before never does, even
// when the record itself is missing or unreadable. Whatever was found is stored.
TEST_F(SaveAndLoad, TheTutorialIsDueForANewUserAndDoneForAKnownOne) {
    // A profile with nothing but a name is enough to count as a known user; the missing fields do
    // not make it unreadable.
    const std::string god = R"({"_name":"Ann"})";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> seeded;
        bool complete;
    };
    const Case cases[] = {
        {"first start", {}, false},
        {"first start, record left by an earlier try", {{"tutorial", R"({"_isComplete":false})"}}, false},
        {"known user from before the record", {{"god", god}}, true},
        {"known user, record unreadable", {{"god", god}, {"tutorial", "not json"}}, true},
        {"known user, tutorial not finished", {{"god", god}, {"tutorial", R"({"_isComplete":false})"}}, false},
        {"known user, tutorial done", {{"god", god}, {"tutorial", R"({"_isComplete":true})"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing: the last run ends, the reopened store is emptied, and the
        // Save in Seed puts that on disk even when the case seeds no document.
        session.reset();
        engine::Application::ResetStore();
        Session::Store().DeleteAll();
        Seed(c.seeded);
        Session& s = Restart();
        EXPECT_EQ(s.data->Tutorial.IsComplete(), c.complete);
        EXPECT_EQ(Stored("tutorial")["_isComplete"], c.complete);
    }
}

TEST_F(SaveAndLoad, ACompletedTutorialIsStoredAndReadNextStart) {
    Session& first = session.emplace();
    first.data->Tutorial.set_IsComplete(true);
    first.Settle();
    EXPECT_EQ(OnDisk("tutorial"), std::optional<std::string>(R"({"_isComplete":true})"));
    EXPECT_TRUE(Restart().data->Tutorial.IsComplete());
}

}  // namespace
}  // namespace arena
