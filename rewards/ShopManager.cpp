/*
 * Turns store purchases into chest openings. Awake collects the products, creates the back-end,
 * connects its events and only then initialises it. Buy and the public Restore merely pass
 * requests on; the results come back as events, and both completed and restored products end in
 * Grant, which pays the price lines to the profile and opens the chest. OnBusy brackets a
 * purchase, while a restore leaves it alone.
 */
#include "rewards/ShopManager.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "data/chests/ChestStaticData.h"
#include "engine/object/Handle.h"
#include "rewards/ChestsManager.h"
#include "services/analytics/TolmIntegrationManager.h"

namespace arena {

void ShopManager::Awake() {
    _purchase = gameObject()->AddComponent<BasePurchaseManager>();
    std::vector<std::shared_ptr<ChestStaticData>> products;
    for (const auto& chest : RequireManager<StaticDataContainer>("ShopManager").ChestsStatic)
        if (chest && !chest->Price.empty() && chest->Price.front().Type == ChestPartItemType::Social)
            products.push_back(chest);

    // the back-end lives on the registry's object as long as this component; both go together
    _purchase->OnBuyCompleted.Subscribe([this](const ChestStaticData& product) { BuyComplete(product); });
    // With an argument, Restore is the private handler for one restored product, not the public
    // request.
    _purchase->OnRestored.Subscribe([this](const ChestStaticData& product) { Restore(product); });
    _purchase->OnBuyFailed.Subscribe(
        [this](const ChestStaticData* product, const std::string& reason) { BuyFail(product, reason); });
    // Comes after the subscriptions, so events raised during Init already reach the handlers.
    _purchase->Init(std::move(products));

    // the records outlive the shop: once it is gone their store price reads as none
    engine::Handle<ShopManager> self(this);
    ChestStaticData::SetStorePriceText([self](const ChestStaticData& product) {
        const ShopManager* shop = self.get();
        return shop ? shop->GetProductStringPrice(product) : std::string();
    });
}

void ShopManager::Buy(const ChestStaticData& product) {
    // Raised before the back-end is called: if it answered at once, the closing false would
    // otherwise come before the true and the screen would stay blocked.
    OnBusy.Invoke(true);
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

void ShopManager::Unblock() {
    OnBusy.Invoke(false);
}

void ShopManager::Warn(std::string text, bool unlessOneShows) {
    OnWarning.Invoke(WarningNotice{std::move(text), unlessOneShows});
}

void ShopManager::Grant(const ChestStaticData& product) {
    UserData& god = RequireManager<DynamicDataContainer>("ShopManager").God();
    // The opening checks and takes the price itself, so the lines paid for in the store must be in
    // the profile first. With a successful opening they go out again and the contents remain.
    god.AddItems(product.Price);
    // the result is not looked at: an opening that yields nothing has raised its own warning
    RequireManager<ChestsManager>("ShopManager").AddChestToUser(product, god);
}

// The contents are granted before the screen is released and the message shown, so listeners to
// either already find them in the profile. The publisher is optional and is told last.
void ShopManager::BuyComplete(const ChestStaticData& product) {
    Grant(product);
    Unblock();
    Warn("Success!");
    if (auto* publisher = FindManager<TolmIntegrationManager>())
        publisher->OnBuyCompleted(product, GetProductCurrency(product), GetProductPrice(product));
}

void ShopManager::Restore(const ChestStaticData& product) {
    // Keeps a product whose chest was opened before from being granted again. Of three restored
    // products with one already opened, two are granted, each with its own notice.
    if (RequireManager<ChestsManager>("ShopManager").GetChestWasOpen(product)) return;
    Grant(product);
    // The flag marks the notice as needed only when no other is showing, as several products may
    // be restored in a row.
    Warn("Purchases restored!", true);
}

void ShopManager::BuyFail(const ChestStaticData* product, const std::string& reason) {
    (void)product;
    Unblock();
    std::string message = "Something went wrong...\nTry again.";
    // A reason such as "timeout" makes the text end in "Try again. timeout".
    if (ShowFailureReason) message += " " + reason;
    Warn(std::move(message));
}

}  // namespace arena
