#pragma once

#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "rewards/BasePurchaseManager.h"

namespace arena {

class ChestStaticData;

/// The store front. Products are the chests of the catalogue whose first price line is Social;
/// that line's Amount is the price. A purchase runs behind a BlockWindow; when the back-end
/// reports it complete, the shop gives the user the price lines, opens the chest for them
/// (which takes the lines back and grants the contents), closes the block, shows "Success!" in a
/// WarningWindow and sends the publisher's "payment_succeed" event when the catalogue manager is
/// registered. A failure closes the block and shows "Something went wrong...\nTry again." (with
/// the reason in development builds). Added by the registry after the save manager; builds its
/// back-end, a BasePurchaseManager on its own object, when created.
class ShopManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "ShopManager"; }

    /// Whether failure messages carry the back-end's reason: on in development (non-NDEBUG)
    /// builds, off in release builds.
#ifdef NDEBUG
    bool ShowFailureReason = false;
#else
    bool ShowFailureReason = true;
#endif

    /// The back-end's completed-purchase event; the shop's own handler runs first.
    engine::Event<const ChestStaticData&>& OnBuyCompleted() { return _purchase->OnBuyCompleted; }
    /// The back-end's failure event.
    engine::Event<const ChestStaticData*, const std::string&>& OnBuyFailed() { return _purchase->OnBuyFailed; }

    /// Opens a BlockWindow unless one is open, then starts the purchase.
    void Buy(const ChestStaticData& product);
    /// Asks the back-end to restore earlier purchases.
    virtual void Restore();
    virtual bool IsRestoreSupported();
    std::string GetProductStringPrice(const ChestStaticData& product) const;
    double GetProductPrice(const ChestStaticData& product) const;
    std::string GetProductCurrency(const ChestStaticData& product) const;

    /// The back-end.
    BasePurchaseManager& purchase() { return *_purchase; }

protected:
    void Awake() override;

private:
    void BuyComplete(const ChestStaticData& product);
    void Restore(const ChestStaticData& product);
    void BuyFail(const ChestStaticData* product, const std::string& reason);
    /// Gives the profile the price lines and opens the chest for it.
    void Grant(const ChestStaticData& product);

    BasePurchaseManager* _purchase = nullptr;
};

}  // namespace arena
