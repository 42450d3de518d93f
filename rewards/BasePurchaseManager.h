#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"

namespace arena {

class ChestStaticData;

/// The store back-end: the base of store integrations, whose virtual hooks a real store
/// overrides, reporting outcomes through BuyComlete and BuyFailed. The base itself completes
/// every purchase of a known product at once, without payment, and restores nothing.
class BasePurchaseManager : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BasePurchaseManager"; }

    /// A purchase completed (raised with the product).
    engine::Event<const ChestStaticData&> OnBuyCompleted;
    /// An earlier purchase was restored (an outcome that arrived without a purchase in progress).
    engine::Event<const ChestStaticData&> OnRestored;
    /// A purchase failed: the product (null when the store named an unknown one) and the reason.
    engine::Event<const ChestStaticData*, const std::string&> OnBuyFailed;

    /// Keeps the products, calls InitProduct for each in order, then InitInternal.
    void Init(std::vector<std::shared_ptr<ChestStaticData>> products);
    /// Marks a purchase in progress, then BuyInternal.
    void Buy(const ChestStaticData& product);

    virtual void InitInternal() {}
    virtual void InitProduct(const ChestStaticData& product) { (void)product; }
    /// Asks the store to report earlier purchases again; the base has none.
    virtual void Restore() {}
    virtual bool IsRestoreSupported() const { return false; }
    /// The base completes the purchase at once (BuyComlete with the product's Ident).
    virtual void BuyInternal(const ChestStaticData& product);
    /// The price and the currency, joined by a space ("5 $"); the product needs a price line.
    virtual std::string GetProductStringPrice(const ChestStaticData& product) const;
    /// The Amount of the product's first price line; throws std::invalid_argument without one.
    virtual double GetProductPrice(const ChestStaticData& product) const;
    /// "$".
    virtual std::string GetProductCurrency(const ChestStaticData& product) const;

    /// The products the back-end was initialised with, in catalogue order.
    const std::vector<std::shared_ptr<ChestStaticData>>& products() const { return _products; }
    /// True from Buy until its outcome is reported.
    bool processing() const { return _processing; }

protected:
    /// The store reports a completed purchase (or, with none in progress, a restored one) of the
    /// product with this Ident; an unknown Ident fails with "Product not found".
    void BuyComlete(const std::string& productId);
    /// The store reports a failed purchase.
    void BuyFailed(const std::string& productId, const std::string& reason);

private:
    const ChestStaticData* FindProduct(const std::string& productId) const;

    std::vector<std::shared_ptr<ChestStaticData>> _products;
    bool _processing = false;
};

}  // namespace arena
