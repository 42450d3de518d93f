/*
 * Exercises a user profile through its public calls: the inventory rules, the comparisons of held
 * against wanted amounts, the change events and the JSON document the profile is stored as. The
 * inventory tests act on a UserData and then read the entries back from ToJson, so list order,
 * negative amounts and entries of 0 can be checked too. Events are counted by listeners that are
 * subscribed after the starting state is set up, which keeps the setup out of the counts. GetItems
 * selects by catalogue type, so its test first starts an engine and registers a catalogue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameManager.h"
#include "data/PrivacyData.h"
#include "data/ResourceStaticData.h"
#include "data/StaticDataContainer.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"

namespace arena {

using namespace engine;
namespace {

using Entry = std::tuple<int, std::string, int64_t>;

// The kinds are stored as numbers: Resource as 0, Chest as 1 and Social as 2, which is what the
// first field of each Entry holds.
constexpr auto R = ChestPartItemType::Resource;
constexpr auto C = ChestPartItemType::Chest;
constexpr auto S = ChestPartItemType::Social;

// The inventory as the stored document lists it: kind, Ident and amount in list order.
std::vector<Entry> StoredItems(const UserData& user) {
    // Reading the document tells an entry of 0 from no entry at all, while GetItemAmount gives 0
    // for an item that is not held. Amounts are read as int64_t, so a number past the 32-bit range
    // would show up as a mismatch instead of being narrowed.
    std::vector<Entry> items;
    const nlohmann::json document = nlohmann::json::parse(user.ToJson());
    // The document is const, so operator[] cannot add a missing member: "_items" has to be present
    // even when the inventory is empty.
    for (const auto& item : document["_items"])
        items.emplace_back(item["Type"].get<int>(), item["Ident"].get<std::string>(),
                           item["Amount"].get<int64_t>());
    return items;
}

// The subscribed lambda holds this, so a counter must stay where it was built and the event must
// not be raised after the counter is gone. Declare it after the object whose event it counts.
struct EventCounter {
    explicit EventCounter(Event<>& event) {
        event.Subscribe([this] { ++count; });
    }
    int count = 0;
};

// AddItemAmount raises once per call in these cases, even when nothing is stored or removed.
// SetItemAmount stays silent only when an existing entry already has the amount. A negative add
// that ends at 0 or below removes the entry, whereas a set or an add of 0 can leave an entry of 0.
TEST(UserInventory, AddAndSetFollowTheEntryRules) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        std::vector<Entry> held;  // set up with SetItemAmount, in this order
        std::function<void(UserData&)> act;
        std::vector<Entry> expected;
        // Raises expected from act alone; the calls that set up held are not counted.
        int events;
    };
    const std::vector<Case> cases = {
        {"removing all of an item removes its entry",
         {{0, "a", 1}, {0, "coins", 5}},
         [](UserData& u) { u.AddItemAmount(R, "coins", -5); },
         {{0, "a", 1}},
         1},
        {"removing more than is held removes the entry instead of going negative",
         {{0, "coins", 5}},
         [](UserData& u) { u.AddItemAmount(R, "coins", -7); },
         {},
         1},
        {"a partial removal keeps the entry in its place",
         {{0, "a", 1}, {0, "coins", 5}, {0, "b", 1}},
         [](UserData& u) { u.AddItemAmount(R, "coins", -3); },
         {{0, "a", 1}, {0, "coins", 2}, {0, "b", 1}},
         1},
        {"adding 0 of an item not held leaves an entry of 0",
         {},
         [](UserData& u) { u.AddItemAmount(R, "coins", 0); },
         {{0, "coins", 0}},
         1},
        {"removing an item not held leaves nothing but still raises",
         {},
         [](UserData& u) { u.AddItemAmount(R, "coins", -3); },
         {},
         1},
        {"kinds are separate: a Chest entry does not match a Resource of the same Ident",
         {{1, "x", 2}},
         [](UserData& u) { u.AddItemAmount(R, "x", 3); },
         {{1, "x", 2}, {0, "x", 3}},
         1},
        {"Idents compare case-sensitively",
         {{0, "Coins", 2}},
         [](UserData& u) { u.AddItemAmount(R, "coins", 1); },
         {{0, "Coins", 2}, {0, "coins", 1}},
         1},
        {"adding to a negative holding adds",
         {{0, "coins", -4}},
         [](UserData& u) { u.AddItemAmount(R, "coins", 1); },
         {{0, "coins", -3}},
         1},
        {"any removal from a negative holding removes the entry",
         {{0, "coins", -4}},
         [](UserData& u) { u.AddItemAmount(R, "coins", -1); },
         {},
         1},
        {"the smallest int removes the entry without overflowing",
         {{0, "coins", 5}},
         [](UserData& u) { u.AddItemAmount(R, "coins", kMin); },
         {},
         1},
        {"a sum past the 32-bit maximum stops there",
         {{0, "coins", kMax - 1}},
         [](UserData& u) { u.AddItemAmount(R, "coins", 5); },
         {{0, "coins", kMax}},
         1},
        {"setting the current amount changes nothing",
         {{0, "coins", 5}},
         [](UserData& u) { u.SetItemAmount(R, "coins", 5); },
         {{0, "coins", 5}},
         0},
        {"setting another amount stores it in place",
         {{0, "coins", 5}, {0, "b", 1}},
         [](UserData& u) { u.SetItemAmount(R, "coins", 0); },
         {{0, "coins", 0}, {0, "b", 1}},
         1},
        {"setting an item not held appends it, negative amounts included",
         {{0, "b", 1}},
         [](UserData& u) { u.SetItemAmount(S, "fb", -4); },
         {{0, "b", 1}, {2, "fb", -4}},
         1},
        {"setting 0 of an item not held still appends and raises",
         {},
         [](UserData& u) { u.SetResourceAmount("coins", 0); },
         {{0, "coins", 0}},
         1},
        {"AddItems adds record by record, one event each",
         {{0, "coins", 1}},
         [](UserData& u) {
             // Traced from coins 1: 1 + 2 = 3, then box is appended, then 3 + 3 = 6. The two coins
             // records are not merged, hence three events.
             u.AddItems({{R, "coins", 2}, {C, "box", 1}, {R, "coins", 3}});
         },
         {{0, "coins", 6}, {1, "box", 1}},
         3},
        {"RemoveItems removes record by record and a shortfall removes the entry",
         {{0, "coins", 5}, {0, "gems", 2}},
         [](UserData& u) {
             // Coins go 5 - 2 = 3, gems 2 - 9 falls below 0 so that entry goes, then coins 3 - 1 =
             // 2. The shortfall in the middle does not stop the records after it.
             u.RemoveItems({{R, "coins", 2}, {R, "gems", 9}, {R, "coins", 1}});
         },
         {{0, "coins", 2}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData user;
        // SetItemAmount appends in the order given and takes negative amounts as they are, so a
        // row can start from states that adding would not produce directly.
        for (const auto& [type, ident, amount] : c.held)
            user.SetItemAmount(static_cast<ChestPartItemType>(type), ident,
                               static_cast<int32_t>(amount));
        // Subscribed after the setup loop, because each of those calls may raise the same event.
        EventCounter changes(user.UserDataChangedEvent);
        c.act(user);
        // Vector comparison also checks the order, so an entry that was removed and appended again
        // would fail here.
        EXPECT_EQ(StoredItems(user), c.expected);
        EXPECT_EQ(changes.count, c.events);
    }
}

// An item that is not held counts as 0, so it satisfies a request for 0, while a holding of -4
// does not. Given a record, the amount is signed: -4 covers -5 but not 0.
TEST(UserInventory, HasItemComparesIn64BitsForUnsignedAmountsAnd32BitsForRecords) {
    UserData user;
    user.SetItemAmount(R, "coins", 5);
    user.SetItemAmount(R, "debt", -4);
    ResourceStaticData coins;
    coins.Ident = "coins";
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // The HasItem calls run while this array is being built, so the inventory must be complete
    // before it. The loop below only compares the results.
    const Case cases[] = {
        {"exactly the held amount suffices", user.HasItem(R, "coins", 5u), true},
        {"one more does not", user.HasItem(R, "coins", 6u), false},
        {"the largest unsigned amount is not read as -1", user.HasItem(R, "coins", UINT32_MAX),
         false},
        {"a negative holding never suffices, not even for 0", user.HasItem(R, "debt", 0u), false},
        {"an item not held suffices for 0", user.HasItem(R, "none", 0u), true},
        {"the kind is part of the match", user.HasItem(C, "coins", 1u), false},
        {"the resource form looks at the Resource entry", user.HasItem(coins, 5u), true},
        {"the resource form with too much", user.HasItem(coins, 6u), false},
        {"a record of the held amount", user.HasItem(UserItemData(R, "coins", 5)), true},
        {"a record compares as signed 32-bit", user.HasItem(UserItemData(R, "debt", -5)), true},
        {"a record of 0 against a negative holding", user.HasItem(UserItemData(R, "debt", 0)),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.actual, c.expected);
    }
    // The getter returns a negative holding unchanged and does not cut it off at 0.
    EXPECT_EQ(user.GetItemAmount(R, "debt"), -4);
    EXPECT_EQ(user.GetResourceAmount("coins"), 5);
    EXPECT_EQ(user.GetItemAmount(S, "coins"), 0);
}

// HasItems and NeedItems compare each record with the full holding and do not use it up along the
// way. A list naming one item twice can therefore pass although the total is not held.
TEST(UserInventory, RecordsOfOneItemAreCheckedOneByOneNotSummed) {
    const std::vector<UserItemData> twice = {{R, "coins", 3}, {R, "coins", 3}};
    UserData user;
    user.SetItemAmount(R, "coins", 3);
    EXPECT_TRUE(user.HasItems(twice)) << "3 held covers each record of 3";
    EXPECT_TRUE(user.NeedItems(twice).empty());

    user.SetItemAmount(R, "coins", 1);
    EXPECT_FALSE(user.HasItems(twice));
    // Each record lacks 3 - 1 = 2. A summed check would give a single shortfall of 6 - 1 = 5.
    std::vector<UserItemData> expected = {{R, "coins", 2}, {R, "coins", 2}};
    EXPECT_EQ(user.NeedItems(twice), expected);

    EXPECT_TRUE(user.HasItems({}));
    EXPECT_TRUE(user.NeedItems({}).empty());

    user.SetItemAmount(S, "fb", -4);
    // The shortfall for fb is 1 - (-4) = 5, and box is not held, so all 2 are missing. Coins 1 is
    // met exactly and drops out; the rest keep the order of the request.
    expected = {{S, "fb", 5}, {C, "box", 2}};
    EXPECT_EQ(user.NeedItems({{R, "coins", 1}, {S, "fb", 1}, {C, "box", 2}}), expected)
        << "a shortfall counts from a negative holding; met records are left out";
}

TEST(UserInventory, GetItemsSelectsByCatalogueTypeAndHandsOutLiveEntries) {
    // Declared first, so the engine exists before the GameObject below is created and is destroyed
    // after the other locals.
    engine::Engine engine;
    auto* registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
    auto data = std::make_shared<StaticDataContainer>();
    // The first pair is spelled out because the braced ones after it take their type from it.
    for (auto [ident, type] : {std::pair{"coins", "Soft"}, {"gems", "Hard"}, {"stars", "Soft"}}) {
        auto resource = std::make_shared<ResourceStaticData>();
        resource->Ident = ident;
        resource->Type = type;
        data->ResourcesStatic.push_back(resource);
    }
    // This chest has the same Type as two of the resources, so a selection that ignored the kind
    // would return it among them.
    auto box = std::make_shared<ChestStaticData>();
    box->Ident = "box";
    box->Type = "Soft";
    data->ChestsStatic.push_back(box);
    registry->AddManager(std::static_pointer_cast<IBaseManager>(data));

    UserData user;
    // The order differs from the catalogue, where coins come before stars. "unknown" has no
    // catalogue entry, and the Social coins stand ahead of the Resource coins to catch a match by
    // Ident alone.
    user.SetItemAmount(R, "stars", 1);
    user.SetItemAmount(R, "gems", 2);
    user.SetItemAmount(R, "unknown", 3);
    user.SetItemAmount(C, "box", 4);
    user.SetItemAmount(S, "coins", 5);
    user.SetItemAmount(R, "coins", 6);

    // Stars and coins qualify. Gems are "Hard", and "unknown" has no catalogue type to match.
    auto soft = user.GetItems(R, "Soft");
    ASSERT_EQ(soft.size(), 2u);
    EXPECT_EQ(soft[0]->Ident, "stars") << "inventory order, not catalogue order";
    EXPECT_EQ(soft[1]->Ident, "coins");
    EXPECT_EQ(soft[1]->Type, R) << "the Social entry of the same Ident is not a Resource";

    auto chests = user.GetItems(C, "Soft");
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0]->Ident, "box");
    EXPECT_TRUE(user.GetItems(S, "").empty()) << "Social items have no catalogue entry";
    // The catalogue type is compared case-sensitively.
    EXPECT_TRUE(user.GetItems(R, "soft").empty());

    user.AddItemAmount(R, "coins", 10);
    EXPECT_EQ(soft[1]->Amount, 16) << "the entries handed out are the live ones";
    // 16 - 100 is below 0, so the inventory drops the entry, while the pointer in soft keeps the
    // object alive with its Amount at 0. Holders of such entries must expect this.
    user.AddItemAmount(R, "coins", -100);
    EXPECT_EQ(soft[1]->Amount, 0) << "a removed entry stays readable where it was handed out";
    // Only stars are left of the two Soft resources.
    EXPECT_EQ(user.GetItems(R, "Soft").size(), 1u);
}

// The name listener also records user.Name(), which proves that the new name is already stored
// when the event is raised. Setting the name it already has adds nothing to the journal.
TEST(UserProfile, NameChangesRaiseTheNameEventThenTheChangeEvent) {
    UserData user;
    std::vector<std::string> journal;
    user.UserNameChangedEvent.Subscribe([&](const std::string& newName) {
        journal.push_back("name:" + newName + "/" + user.Name());
    });
    user.UserDataChangedEvent.Subscribe([&] { journal.push_back("changed"); });

    user.set_Name("Ann");
    user.set_Name("Ann");
    user.set_Name("Bob");
    std::vector<std::string> expected = {"name:Ann/Ann", "changed", "name:Bob/Bob", "changed"};
    EXPECT_EQ(journal, expected);

    UserData quiet;
    EventCounter changes(quiet.UserDataChangedEvent);
    quiet.set_Name("");
    EXPECT_EQ(changes.count, 0) << "an unset name is the empty name";
    quiet.set_Name("Zoe");
    EXPECT_EQ(changes.count, 1) << "no name listener is needed";
}

TEST(UserProfile, LastLoginAlwaysRaisesAndFixesTheRegistrationTimeOnce) {
    UserData user;
    // A reference to the profile's own statistics: what is written through it shows up in
    // user.ToJson().
    UserStatisticData& stats = user.Statistics();
    EventCounter changes(stats.DataChangedEvent);
    EventCounter profileChanges(user.UserDataChangedEvent);
    auto registration = [&] {
        return nlohmann::json::parse(user.ToJson())["_statistics"]["_registrationTime"]
            .get<uint32_t>();
    };

    // The first write also sets the registration time to 1000; the repeated write raises again but
    // leaves that time alone.
    stats.set_LastLoginTime(1000);
    stats.set_LastLoginTime(1000);
    EXPECT_EQ(changes.count, 2) << "the same value raises again";
    EXPECT_EQ(registration(), 1000u);
    stats.set_LastLoginTime(2000);
    EXPECT_EQ(stats.LastLoginTime(), 2000u);
    EXPECT_EQ(registration(), 1000u) << "the first value ever set stays";

    // Both counters start at 0, so these writes change nothing and the count stays at the 3 login
    // writes.
    stats.set_GamesStarted(0);
    stats.set_GamesFinished(0);
    EXPECT_EQ(changes.count, 3) << "unchanged counters raise nothing";
    stats.set_GamesStarted(4);
    stats.set_GamesFinished(2);
    EXPECT_EQ(changes.count, 5);
    EXPECT_EQ(profileChanges.count, 0) << "statistics raise their own event only";
    // ordered_json keeps members in the order of the text, whereas plain json would sort them by
    // name. The comparison therefore fixes the member order of the stored statistics as well.
    EXPECT_EQ(
        nlohmann::ordered_json::parse(user.ToJson())["_statistics"].dump(),
        R"({"_registrationTime":1000,"_lastLoginTime":2000,"_gamesStarted":4,"_gamesFinished":2})");
}

// The two setters differ on purpose in this test: three tutorial writes give three events, the
// first even though it writes false to a new object, while a repeated privacy status is silent.
TEST(UserProfile, TutorialRaisesOnEveryWriteAndPrivacyOnlyOnChange) {
    TutorialData tutorial;
    EventCounter tutorialChanges(tutorial.DataChangedEvent);
    tutorial.set_IsComplete(false);
    tutorial.set_IsComplete(true);
    tutorial.set_IsComplete(true);
    EXPECT_TRUE(tutorial.IsComplete());
    EXPECT_EQ(tutorialChanges.count, 3);

    PrivacyData privacy;
    EventCounter privacyChanges(privacy.OnChanged);
    // A new PrivacyData is already NotChecked, so this write raises nothing; the single event
    // comes from the first Accepted.
    privacy.set_Status(PrivacyStatus::NotChecked);
    privacy.set_Status(PrivacyStatus::Accepted);
    privacy.set_Status(PrivacyStatus::Accepted);
    EXPECT_EQ(privacy.Status(), PrivacyStatus::Accepted);
    EXPECT_EQ(privacyChanges.count, 1);
}

TEST(UserProfile, ReadingADocumentOverwritesInPlaceAndKeepsSubscriptions) {
    UserData user;
    user.set_Name("Old");
    user.SetItemAmount(R, "coins", 9);
    EventCounter changes(user.UserDataChangedEvent);
    EventCounter statChanges(user.Statistics().DataChangedEvent);

    // The old coins entry vanishes because the list is replaced, not merged. The gems element has
    // no Type or Amount and becomes a Resource with 0, and the unknown member "extra" is ignored.
    user.FromJsonOverwrite(
        R"({"_items":[{"Type":1,"Ident":"box","Amount":2},{"Ident":"gems"}],"extra":1})");
    EXPECT_EQ(user.Name(), "Old") << "an absent member leaves its field";
    std::vector<Entry> expected = {{1, "box", 2}, {0, "gems", 0}};
    EXPECT_EQ(StoredItems(user), expected) << "the list is replaced; elements start from defaults";
    EXPECT_EQ(changes.count, 0) << "a load is not a change";

    // Both counters were subscribed before the load. One event each shows that the load filled the
    // existing objects and kept their listeners.
    user.Statistics().set_GamesStarted(1);
    user.AddItemAmount(R, "gems", 1);
    EXPECT_EQ(statChanges.count, 1);
    EXPECT_EQ(changes.count, 1);
}

TEST(UserProfile, AnUnreadableDocumentLeavesTheProfileUntouched) {
    // The documents fail on a string amount, a null list element, a negative time, text that is
    // cut off and a top level that is not an object. Three of them carry valid values ahead of the
    // bad spot, so a load that wrote fields as it read them would leave traces.
    const char* documents[] = {
        R"({"_statistics":{"_registrationTime":5},"_items":[{"Ident":"coins","Amount":"many"}]})",
        R"({"_name":"New","_items":[null]})",
        R"({"_statistics":{"_registrationTime":-1}})",
        R"({"_name":"New","_items":)",
        R"([])",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        UserData user;
        user.set_Name("Old");
        user.SetItemAmount(R, "coins", 9);
        // Comparing the whole stored text covers each stored field, not just the name and the
        // coins set above.
        const std::string before = user.ToJson();
        EXPECT_THROW(user.FromJsonOverwrite(document), engine::SerializationError);
        EXPECT_EQ(user.ToJson(), before);
    }
}

TEST(UserProfile, TheDocumentIsAlwaysValidJsonEvenForBytesThatAreNotUtf8) {
    UserData user;
    // The two bytes are the UTF-8 form of ë. The quote, backslash and newline need escaping in
    // JSON and must come back unchanged.
    user.set_Name("Zo\xc3\xab \"Z\"\\\n");
    EXPECT_EQ(nlohmann::json::parse(user.ToJson())["_name"], "Zo\xc3\xab \"Z\"\\\n");
    EXPECT_NE(user.ToJson().find(R"("_name":"Zoë \"Z\"\\\n")"), std::string::npos);

    // The byte 0xff cannot occur in UTF-8, and nlohmann::json throws on such text when dumping
    // with its default settings. Here it is replaced by U+FFFD, the bytes ef bf bd, so saving
    // still works.
    user.set_Name("bad\xff");
    std::string text;
    ASSERT_NO_THROW(text = user.ToJson());
    EXPECT_EQ(nlohmann::json::parse(text)["_name"], "bad\xef\xbf\xbd");
}

}  // namespace
}  // namespace arena
