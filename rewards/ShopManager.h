#pragma once

#include <string>

#include "core/IBaseManager.h"
#include "core/WarningNotice.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "rewards/BasePurchaseManager.h"

namespace arena {

class ChestStaticData;

/// The store front. Products are the chests of the catalogue whose first price line is Social;
/// that line's Amount is the price. A purchase runs while OnBusy reads true; when the back-end
/// reports it complete, the shop gives the user the price lines, opens the chest for them
/// (which takes the lines back and grants the contents), ends the busy spell, warns "Success!"
/// and sends the publisher's "payment_succeed" event when the catalogue manager is registered.
/// A failure ends the busy spell and warns "Something went wrong...\nTry again." (with the
/// reason in development builds). The shop opens no window itself: the start-up list connects
/// OnBusy and OnWarning to the block and warning windows, so the shop runs without a window
/// manager. Added by the registry after the save manager; builds its back-end, a
/// BasePurchaseManager on its own object, when created, and from then on gives the chest records
/// their store price text.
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

    /// Raised with true when a purchase starts and with false when the back-end reports a
    /// completed purchase or any failure (the screen is blocked in between).
    engine::Event<bool> OnBusy;
    /// Raised with every message for the user, in the order the steps above give.
    engine::Event<const WarningNotice&> OnWarning;

    /// The back-end's completed-purchase event; the shop's own handler runs first.
    engine::Event<const ChestStaticData&>& OnBuyCompleted() { return _purchase->OnBuyCompleted; }
    /// The back-end's failure event.
    engine::Event<const ChestStaticData*, const std::string&>& OnBuyFailed() { return _purchase->OnBuyFailed; }

    /// Raises OnBusy(true), then starts the purchase.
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

    /// Ends the busy spell of a purchase.
    void Unblock();
    void Warn(std::string text, bool unlessOneShows = false);

    BasePurchaseManager* _purchase = nullptr;
};

}  // namespace arena
