/*
 * Follows a purchase from the shop's Buy to its end: the store back-end reports success or
 * failure, the chests manager hands out the contents, and the shop raises its busy state and its
 * messages, with a payment event reaching analytics on success. ShopRig wires the managers
 * together and gathers what they raise into lists that the tests compare in order. The later tests
 * step round Buy and report outcomes at the back-end, to cover a store that answers late and a
 * restore.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/reflect/DataAsset.h"
#include "rewards/ChestsManager.h"
#include "rewards/ShopManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "support/LogCapture.h"

namespace arena {
namespace {

constexpr auto R = ChestPartItemType::Resource;
constexpr auto S = ChestPartItemType::Social;

// Keeps copies of the events it is handed. Both lists grow together, so the same index in each
// means the same event.
class EventRecorder : public BaseAnalyticsManager {
public:
    std::vector<std::string> names;
    std::vector<AnalyticsEvent> events;
    void SendEvent(const AnalyticsEvent& event) override {
        names.push_back(event.Name);
        events.push_back(event);
    }
};

/// A store back-end that reports outcomes when told, as a real store does later on.
class ScriptedStore : public BasePurchaseManager {
public:
    int restoreCalls = 0;
    // Starts nothing, so a purchase stays in progress until Complete or Fail is called.
    void BuyInternal(const ChestStaticData&) override {}
    void Restore() override { ++restoreCalls; }
    void Complete(const std::string& id) { BuyComlete(id); }
    void Fail(const std::string& id, const std::string& reason) { BuyFailed(id, reason); }
};

// The first price line decides whether a chest is a product: Type 2 is Social, whereas
// no_ads_for_gems costs plain gems and empty has no price at all. The gem amounts differ (100, 7,
// 20), so a total shows which products were granted.
const char* const DATA = R"js({"type": "StaticDataContainer", "fields": {
    "ResourcesStatic": [{"Ident": "gems"}, {"Ident": "no_ads"}],
    "ChestsStatic": [
      {"Ident": "gem_pack", "Type": "Store", "Price": [{"Type": 2, "Ident": "gem_pack", "Amount": 3}],
       "Items": [{"Ident": "gems", "MinAmount": 100, "MaxAmount": 100}]},
      {"Ident": "shop.offer.big", "Type": "Store", "Price": [{"Type": 2, "Ident": "big", "Amount": 5}],
       "Items": [{"Type": 1, "Ident": "empty", "WeightFormula": "2"}]},
      {"Ident": "no_ads_for_gems", "Price": [{"Ident": "gems", "Amount": 10}],
       "Items": [{"Ident": "no_ads", "MinAmount": 1, "MaxAmount": 1}]},
      {"Ident": "starter_offer", "Type": "Store", "Price": [{"Type": 2, "Ident": "starter_offer", "Amount": 1}],
       "Items": [{"Ident": "gems", "MinAmount": 7, "MaxAmount": 7}]},
      {"Ident": "bonus_offer", "Type": "Store", "Price": [{"Type": 2, "Ident": "bonus_offer", "Amount": 2}],
       "Items": [{"Ident": "gems", "MinAmount": 20, "MaxAmount": 20}]},
      {"Ident": "empty"}]}})js";

// Throws when the key is absent, so the test fails naming the missing parameter instead of
// comparing against a default. The reference points into *event.Params, which must not be null.
const AnalyticsValue& Param(const AnalyticsEvent& event, const std::string& key) {
    for (const auto& [name, value] : *event.Params)
        if (name == key) return value;
    throw std::out_of_range("no parameter " + key);
}

/// The registry as the start-up list leaves it, with the publisher's catalogue and a recorder,
/// but no window manager: what the shop and the chests manager ask the screen to show is
/// recorded from their events.
struct ShopRig {
    engine::Engine engine;
    testsupport::LogCapture log;
    GameManager* registry = nullptr;
    std::shared_ptr<StaticDataContainer> data;
    std::shared_ptr<DynamicDataContainer> root = std::make_shared<DynamicDataContainer>();
    ChestsManager* chests = nullptr;
    ShopManager* shop = nullptr;
    EventRecorder* analytics = nullptr;
    // Shared by the chests manager and the shop, so the order of messages across both can be
    // checked.
    std::vector<WarningNotice> notices;
    /// "busy" and "idle" in the order the shop raised them.
    std::vector<std::string> busy;

    ShopRig() {
        engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
        data = std::dynamic_pointer_cast<StaticDataContainer>(engine::DataAsset::LoadText(DATA, "test.asset.json"));
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        registry->AddManager<LocalizationManager>();
        registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
        analytics = registry->AddManager<AnalyticsManager>()->AddManager<EventRecorder>();
        chests = registry->AddManager<ChestsManager>();
        // Listeners are attached right after their manager is added, so nothing raised while the
        // later managers are added is missed.
        chests->OnWarning.Subscribe([this](const WarningNotice& n) { notices.push_back(n); });
        registry->AddManager(std::static_pointer_cast<IBaseManager>(root));
        shop = registry->AddManager<ShopManager>();
        shop->OnWarning.Subscribe([this](const WarningNotice& n) { notices.push_back(n); });
        shop->OnBusy.Subscribe([this](bool held) { busy.push_back(held ? "busy" : "idle"); });
        registry->AddManager<TolmIntegrationManager>();
        engine::Random::InitState(3);
    }
    const ChestStaticData& Chest(const std::string& ident) { return *data->GetChestByIdent(ident); }
    UserData& God() { return root->God(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const WarningNotice& n : notices) texts.push_back(n.Text);
        return texts;
    }
};

TEST(Shop, ProductsAreTheChestsWhoseFirstPriceLineIsSocial) {
    ShopRig rig;
    std::vector<std::string> idents;
    for (const auto& product : rig.shop->purchase().products()) idents.push_back(product->Ident);
    EXPECT_EQ(idents, (std::vector<std::string>{"gem_pack", "shop.offer.big", "starter_offer", "bonus_offer"}));
    EXPECT_EQ(rig.Chest("gem_pack").GetStringPrice(), "3 $") << "the price text comes from the shop";
    EXPECT_FALSE(rig.shop->IsRestoreSupported());
    // The static data outlives the shop, so its price text must cope with the shop being gone.
    // rig.shop must not be used after this line.
    engine::Object::DestroyImmediate(rig.shop);
    EXPECT_EQ(rig.Chest("gem_pack").GetStringPrice(), "") << "a gone shop prices nothing";
}

TEST(Shop, ABuyGrantsTheContentsConfirmsAndReportsThePayment) {
    ShopRig rig;
    std::vector<int> socialHeld;
    // Samples the held price at each data change, because grant and removal cancel out by the end:
    // 3 is given, the opening takes 3, and 0 is left.
    rig.God().UserDataChangedEvent.Subscribe([&] { socialHeld.push_back(rig.God().GetItemAmount(S, "gem_pack")); });

    rig.shop->Buy(rig.Chest("gem_pack"));
    EXPECT_EQ(rig.God().GetItemAmount(R, "gems"), 100);
    EXPECT_EQ(rig.God().GetItemAmount(S, "gem_pack"), 0) << "the price lines were given and taken back";
    ASSERT_FALSE(socialHeld.empty());
    EXPECT_EQ(socialHeld.front(), 3) << "the user briefly held the price";
    EXPECT_TRUE(rig.chests->GetChestWasOpen(rig.Chest("gem_pack")));
    EXPECT_EQ(rig.busy, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{"Success!"});
    EXPECT_FALSE(rig.notices[0].UnlessOneShows);

    ASSERT_EQ(rig.analytics->names, std::vector<std::string>{"payment_succeed"});
    const AnalyticsEvent& payment = rig.analytics->events[0];
    EXPECT_EQ(std::get<std::string>(Param(payment, "inapp_id")), "gem_pack");
    EXPECT_EQ(std::get<std::string>(Param(payment, "currency")), "$");
    // std::get throws when the variant holds another type, so this pins the price as a float as
    // well as its value.
    EXPECT_EQ(std::get<float>(Param(payment, "price")), 3.0f);
}

TEST(Shop, AProductThatYieldsNothingShowsBothMessagesAndKeepsThePrice) {
    ShopRig rig;
    // The product's only part leads to the chest named empty. The 5 units given as the price are
    // not taken back, because an opening without rewards does not charge, and the chests manager's
    // warning comes before the shop's success message.
    rig.shop->Buy(rig.Chest("shop.offer.big"));
    EXPECT_EQ(rig.God().GetItemAmount(S, "big"), 5) << "the price line stays with the user";
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"VimboCore.Chests.Maintenance", "Success!"}));
    EXPECT_EQ(std::get<std::string>(Param(rig.analytics->events.at(0), "inapp_type")), "big");
}

TEST(Shop, AnUnknownProductFailsWithItsReasonInDevelopmentBuilds) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        ShopRig rig;
        rig.shop->ShowFailureReason = development;
        // Priced in gems, so it is not in the product list and the purchase fails as not found.
        // The busy spell must still end, or the screen would stay held.
        rig.shop->Buy(rig.Chest("no_ads_for_gems"));
        EXPECT_EQ(rig.busy, (std::vector<std::string>{"busy", "idle"}));
        EXPECT_EQ(rig.Messages(), std::vector<std::string>{development
                                                               ? "Something went wrong...\nTry again. Product not found"
                                                               : "Something went wrong...\nTry again."});
        EXPECT_EQ(rig.God().GetItemAmount(R, "no_ads"), 0) << "nothing is granted";
        EXPECT_TRUE(rig.analytics->names.empty());
    }
}

TEST(Shop, ThePurchaseStaysBusyUntilTheStoreAnswers) {
    ShopRig rig;
    auto* store = rig.registry->gameObject()->AddComponent<ScriptedStore>();
    // a store integration in place of the base back-end, wired as the shop wires its own
    store->OnBuyCompleted.Subscribe([&](const ChestStaticData& p) { rig.shop->purchase().OnBuyCompleted.Invoke(p); });
    // Failures are passed on through the events of the shop's own back-end, so the shop's handlers
    // run as if that back-end had failed.
    store->OnBuyFailed.Subscribe(
        [&](const ChestStaticData* p, const std::string& r) { rig.shop->purchase().OnBuyFailed.Invoke(p, r); });
    store->Init({rig.data->GetChestByIdent("gem_pack")});
    // Goes to the store directly, so the shop never raises busy; the later idle comes from the
    // relayed failure alone.
    store->Buy(rig.Chest("gem_pack"));
    EXPECT_TRUE(store->processing());
    EXPECT_TRUE(rig.busy.empty()) << "only the shop's Buy starts a busy spell";
    store->Fail("gem_pack", "cancelled");
    EXPECT_FALSE(store->processing());
    EXPECT_EQ(rig.busy, std::vector<std::string>{"idle"}) << "every failure ends the spell";
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{"Something went wrong...\nTry again. cancelled"});
}

TEST(Shop, ARestoreGrantsOnlyProductsNeverOpened) {
    ShopRig rig;
    rig.shop->Buy(rig.Chest("gem_pack"));
    // Drops the message of the purchase above, so that only restore messages are counted.
    rig.notices.clear();

    // the store reports both products again without a purchase running: a restore
    auto& store = static_cast<BasePurchaseManager&>(rig.shop->purchase());
    // BuyComlete is reached through a derived class to satisfy protected access. The member
    // pointer belongs to the base type, so it can be applied to the shop's existing back-end,
    // which is not a Reporter.
    struct Reporter : BasePurchaseManager {
        static void Report(BasePurchaseManager& target, const std::string& id) {
            (target.*(&Reporter::BuyComlete))(id);
        }
    };
    Reporter::Report(store, "gem_pack");
    EXPECT_EQ(rig.God().GetItemAmount(R, "gems"), 100) << "a consumed product is not granted again";
    EXPECT_TRUE(rig.Messages().empty()) << "and shows nothing";

    // 100 gems from the purchase plus 7 and 20 make 127. The second starter_offer report finds the
    // chest already opened and adds neither gems nor a message, hence two messages for three
    // reports.
    Reporter::Report(store, "starter_offer");
    Reporter::Report(store, "bonus_offer");
    Reporter::Report(store, "starter_offer");
    EXPECT_EQ(rig.God().GetItemAmount(R, "gems"), 127) << "each product never opened is granted once";
    EXPECT_EQ(rig.Messages(), (std::vector<std::string>{"Purchases restored!", "Purchases restored!"}));
    for (const WarningNotice& n : rig.notices)
        EXPECT_TRUE(n.UnlessOneShows) << "shown once while a warning shows, so several products tell the user once";
}

}  // namespace
}  // namespace arena
