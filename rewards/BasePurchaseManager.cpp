/*
 * Runs the course of a purchase: Buy raises the in-progress flag and hands over to the virtual
 * BuyInternal, and BuyComlete or BuyFailed raises one event and lowers the flag. The flag also
 * tells a bought product from a restored one, and reports find their product by Ident in the list
 * given to Init.
 */
#include "rewards/BasePurchaseManager.h"

#include <charconv>
#include <stdexcept>

#include "data/chests/ChestStaticData.h"

namespace arena {

void BasePurchaseManager::Init(std::vector<std::shared_ptr<ChestStaticData>> products) {
    // Stored before the hooks run, so an InitProduct override can already look at the whole list.
    _products = std::move(products);
    for (const auto& product : _products) InitProduct(*product);
    InitInternal();
}

void BasePurchaseManager::Buy(const ChestStaticData& product) {
    // Must precede BuyInternal: the base version completes within that call, and with the flag
    // still false it would raise OnRestored.
    _processing = true;
    BuyInternal(product);
}

void BasePurchaseManager::BuyInternal(const ChestStaticData& product) {
    BuyComlete(product.Ident);
}

std::string BasePurchaseManager::GetProductStringPrice(const ChestStaticData& product) const {
    char text[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, such
    // as 4.99, which fits in 64 characters.
    const auto result = std::to_chars(text, text + sizeof text, GetProductPrice(product));
    return std::string(text, result.ptr) + " " + GetProductCurrency(product);
}

double BasePurchaseManager::GetProductPrice(const ChestStaticData& product) const {
    if (product.Price.empty())
        throw std::invalid_argument("BasePurchaseManager: product '" + product.Ident + "' has no price line");
    return product.Price.front().Amount;
}

std::string BasePurchaseManager::GetProductCurrency(const ChestStaticData& product) const {
    (void)product;
    return "$";
}

const ChestStaticData* BasePurchaseManager::FindProduct(const std::string& productId) const {
    for (const auto& product : _products)
        if (product->Ident == productId) return product.get();
    return nullptr;
}

void BasePurchaseManager::BuyComlete(const std::string& productId) {
    const ChestStaticData* product = FindProduct(productId);
    // the flag is cleared after the handlers ran, as they may ask whether a purchase is running
    if (product && _processing)
        OnBuyCompleted.Invoke(*product);
    else if (product)
        OnRestored.Invoke(*product);
    else
        OnBuyFailed.Invoke(nullptr, "Product not found");
    _processing = false;
}

void BasePurchaseManager::BuyFailed(const std::string& productId, const std::string& reason) {
    OnBuyFailed.Invoke(FindProduct(productId), reason);
    _processing = false;
}

}  // namespace arena
