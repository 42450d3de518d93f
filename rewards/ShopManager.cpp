/*
 * Sells the chests priced in Social through a purchase back-end built on the same object. Awake
 * subscribes to the back-end's three events and hands it the product list; the public calls
 * forward to it, and the outcome comes back as one of those events. Completed and restored
 * purchases share one grant, which credits the price lines to the profile and then has the chests
 * manager add the chest.
 */
#include "rewards/ShopManager.h"

#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "rewards/ChestStaticData.h"
#include "rewards/ChestsManager.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "ui/BlockWindow.h"
#include "ui/UiManager.h"
#include "ui/WarningWindow.h"

namespace arena {

namespace {

GameManager& Registry() { return RequireGameManager("ShopManager"); }

void ShowWarning(const std::string& text) {
    Registry().GetManager<UiManager>()->OpenWindow<WarningWindow>(-1)->SetDescriptionText(text);
}

}  // namespace

void ShopManager::Awake() {
    // The other methods use this pointer unchecked, so none may be called before Awake.
    _purchase = gameObject()->AddComponent<BasePurchaseManager>();
    std::vector<std::shared_ptr<ChestStaticData>> products;
    // Null entries and chests without a price are dropped before front(), which needs a non-empty
    // list.
    for (const auto& chest : Registry().GetManager<StaticDataContainer>()->ChestsStatic)
        if (chest && !chest->Price.empty() && chest->Price.front().Type == ChestPartItemType::Social)
            products.push_back(chest);

    // the back-end lives on the registry's object as long as this component; both go together
    _purchase->OnBuyCompleted.Subscribe([this](const ChestStaticData& product) { BuyComplete(product); });
    _purchase->OnRestored.Subscribe([this](const ChestStaticData& product) { Restore(product); });
    _purchase->OnBuyFailed.Subscribe(
        [this](const ChestStaticData* product, const std::string& reason) { BuyFail(product, reason); });
    // Init comes after the subscriptions so that an event raised while it runs already has a
    // handler.
    _purchase->Init(std::move(products));
}

void ShopManager::Buy(const ChestStaticData& product) {
    auto* ui = Registry().GetManager<UiManager>();
    if (!ui->HasWindow<BlockWindow>()) ui->OpenWindow<BlockWindow>(-1);
    _purchase->Buy(product);
}

void ShopManager::Restore() {
    _purchase->Restore();
}

bool ShopManager::IsRestoreSupported() {
    return _purchase->IsRestoreSupported();
}

std::string ShopManager::GetProductStringPrice(const ChestStaticData& product) const {
    return _purchase->GetProductStringPrice(product);
}

double ShopManager::GetProductPrice(const ChestStaticData& product) const {
    return _purchase->GetProductPrice(product);
}

std::string ShopManager::GetProductCurrency(const ChestStaticData& product) const {
    return _purchase->GetProductCurrency(product);
}

void ShopManager::Grant(const ChestStaticData& product) {
    GameManager& registry = Registry();
    UserData& god = registry.GetManager<DynamicDataContainer>()->God();
    // Credit first: opening the chest charges these same lines, and the profile need not hold them
    // beforehand. A price line of 5 goes up by 5 and then down by 5.
    god.AddItems(product.Price);
    // the result is not looked at: an opening that yields nothing has shown its own warning
    registry.GetManager<ChestsManager>()->AddChestToUser(product, god);
}

void ShopManager::BuyComplete(const ChestStaticData& product) {
    Grant(product);
    Registry().GetManager<UiManager>()->CloseWindow<BlockWindow>();
    ShowWarning("Success!");
    GameManager& registry = Registry();
    if (registry.HasManager<TolmIntegrationManager>())
        registry.GetManager<TolmIntegrationManager>()->OnBuyCompleted(product, GetProductCurrency(product),
                                                                      GetProductPrice(product));
}

void ShopManager::Restore(const ChestStaticData& product) {
    GameManager& registry = Registry();
    // A chest already opened is skipped, so restoring twice does not grant it twice.
    if (registry.GetManager<ChestsManager>()->GetChestWasOpen(product)) return;
    Grant(product);
    // Runs once per restored product; while the first warning is open, later products are granted
    // without another.
    if (!registry.GetManager<UiManager>()->HasWindow<WarningWindow>()) ShowWarning("Purchases restored!");
}

void ShopManager::BuyFail(const ChestStaticData* product, const std::string& reason) {
    (void)product;
    Registry().GetManager<UiManager>()->CloseWindow<BlockWindow>();
    std::string message = "Something went wrong...\nTry again.";
    // With the reason "declined" the text ends in "Try again. declined".
    if (ShowFailureReason) message += " " + reason;
    ShowWarning(message);
}

}  // namespace arena
