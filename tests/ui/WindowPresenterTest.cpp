/*
 * Checks that what the shop and the chests manager report ends up as the right windows. Each test
 * builds a fresh rig, which loads a small data set from text, registers the managers on one object
 * and hooks their events to a WindowPresenter. The test then buys a chest, or has a store report
 * one, and compares the texts of the open and queued warnings, and where it matters the presence
 * of the BlockWindow, with what is expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/DataAsset.h"
#include "rewards/BasePurchaseManager.h"
#include "rewards/ChestsManager.h"
#include "rewards/ShopManager.h"
#include "support/LogCapture.h"
#include "ui/BlockWindow.h"
#include "ui/UiManager.h"
#include "ui/WarningWindow.h"
#include "ui/WindowComponents.h"
#include "ui/WindowPresenter.h"

namespace arena {
namespace {

// Each chest leads down its own path: gem_pack and bonus_pack grant a fixed amount, since their
// minimum and maximum are equal; void_pack brings a warning as well as the success message; empty
// has neither price nor items, and buying it fails.
const char* const DATA = R"js({"type": "StaticDataContainer", "fields": {
    "ResourcesStatic": [{"Ident": "gems"}],
    "ChestsStatic": [
      {"Ident": "gem_pack", "Price": [{"Type": 2, "Ident": "gem_pack", "Amount": 3}],
       "Items": [{"Ident": "gems", "MinAmount": 100, "MaxAmount": 100}]},
      {"Ident": "void_pack", "Price": [{"Type": 2, "Ident": "void_pack", "Amount": 5}],
       "Items": [{"Type": 1, "Ident": "empty", "WeightFormula": "2"}]},
      {"Ident": "bonus_pack", "Price": [{"Type": 2, "Ident": "bonus_pack", "Amount": 2}],
       "Items": [{"Ident": "gems", "MinAmount": 20, "MaxAmount": 20}]},
      {"Ident": "empty"}]}})js";

/// A store integration that reports purchases when told; a report without a purchase running is
/// a restore.
class ReportingStore : public BasePurchaseManager {
public:
    void Report(const std::string& id) { BuyComlete(id); }
};

/// The shop and the chests manager with their events connected to the windows, as the start-up
/// list connects them.
struct ShopWindowsRig {
    engine::Engine engine;
    testsupport::LogCapture log;
    GameManager* registry = nullptr;
    std::shared_ptr<StaticDataContainer> data;
    UiManager* ui = nullptr;
    ShopManager* shop = nullptr;

    ShopWindowsRig() {
        RegisterWindowComponents();
        engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
        data = std::dynamic_pointer_cast<StaticDataContainer>(engine::DataAsset::LoadText(DATA, "test.asset.json"));
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        registry->AddManager<LocalizationManager>();
        registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
        ui = registry->AddManager<UiManager>();
        // It sits on the registry's own object, where the last test finds it and removes it while
        // the managers stay.
        auto* windows = registry->gameObject()->AddComponent<WindowPresenter>();
        auto* chests = registry->AddManager<ChestsManager>();
        windows->ShowWarnings(chests->OnWarning);
        registry->AddManager(std::static_pointer_cast<IBaseManager>(std::make_shared<DynamicDataContainer>()));
        shop = registry->AddManager<ShopManager>();
        windows->HoldWhile<BlockWindow>(shop->OnBusy);
        windows->ShowWarnings(shop->OnWarning);
    }
    const ChestStaticData& Chest(const std::string& ident) { return *data->GetChestByIdent(ident); }
    /// The warnings open and queued, in the order they are seen.
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        // Open windows of other classes carry no WarningWindow and are skipped; the queue is asked
        // for by type and needs no such check.
        for (auto* window : ui->windows())
            if (auto* warning = window->GetComponent<WarningWindow>()) texts.push_back(warning->DescriptionText());
        for (auto* window : ui->queuedWindows(typeid(WarningWindow)))
            texts.push_back(window->GetComponent<WarningWindow>()->DescriptionText());
        return texts;
    }
    /// A store whose reports reach the shop as its own back-end's would.
    ReportingStore& Store() {
        auto* store = registry->gameObject()->AddComponent<ReportingStore>();
        // The shop's purchase object is looked up at each report, through the captured rig, which
        // has to outlive the store's reports.
        store->OnRestored.Subscribe([this](const ChestStaticData& p) { shop->purchase().OnRestored.Invoke(p); });
        store->Init({data->GetChestByIdent("gem_pack"), data->GetChestByIdent("bonus_pack")});
        return *store;
    }
};

TEST(ShopWindows, EveryWarningGetsItsOwnWindow) {
    ShopWindowsRig rig;
    rig.shop->Buy(rig.Chest("void_pack"));
    // The chests manager warns before the shop announces success, so its text comes first and the
    // other waits its turn.
    EXPECT_EQ(rig.Warnings(), (std::vector<std::string>{"VimboCore.Chests.Maintenance", "Success!"}))
        << "the chests manager's warning and the shop's, one window each, seen in turn";
    EXPECT_FALSE(rig.ui->HasWindow<BlockWindow>());
}

TEST(ShopWindows, TheBlockWindowStaysOpenForTheLengthOfAPurchase) {
    ShopWindowsRig rig;
    std::vector<bool> blockedWhileGranting;
    // Samples the window at the moment of the grant; the single entry expected below also means
    // the event was raised once.
    rig.registry->GetManager<ChestsManager>()->onUpdated.Subscribe(
        [&] { blockedWhileGranting.push_back(rig.ui->HasWindow<BlockWindow>()); });
    rig.shop->Buy(rig.Chest("gem_pack"));
    EXPECT_EQ(blockedWhileGranting, std::vector<bool>{true}) << "open while the purchase is granted";
    EXPECT_FALSE(rig.ui->HasWindow<BlockWindow>()) << "closed once it is done";
    EXPECT_EQ(rig.Warnings(), std::vector<std::string>{"Success!"});

    // a failure ends the spell as well
    rig.ui->CloseWindow<WarningWindow>();
    // With the success message closed above, the one warning counted next comes from this failure.
    rig.shop->Buy(rig.Chest("empty"));
    EXPECT_FALSE(rig.ui->HasWindow<BlockWindow>());
    ASSERT_EQ(rig.Warnings().size(), 1u);
    // rfind limited to position 0 matches only at the start, so the text may go on after this
    // prefix.
    EXPECT_EQ(rig.Warnings()[0].rfind("Something went wrong...\nTry again.", 0), 0u);
}

TEST(ShopWindows, SeveralRestoresShowOneMessage) {
    ShopWindowsRig rig;
    ReportingStore& store = rig.Store();
    // Nothing was bought, so both reports count as restores, and the second must not add a
    // message.
    store.Report("gem_pack");
    store.Report("bonus_pack");
    EXPECT_EQ(rig.Warnings(), std::vector<std::string>{"Purchases restored!"});
}

TEST(ShopWindows, AGonePresenterShowsNothing) {
    ShopWindowsRig rig;
    // A plain Destroy would wait for the end of the frame; the presenter has to be gone before Buy
    // raises its warnings.
    engine::Object::DestroyImmediate(rig.registry->gameObject()->GetComponent<WindowPresenter>());
    rig.shop->Buy(rig.Chest("void_pack"));
    EXPECT_TRUE(rig.ui->windows().empty());
}

}  // namespace
}  // namespace arena
