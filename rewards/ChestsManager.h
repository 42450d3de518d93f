#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/IBaseManager.h"
#include "core/WarningNotice.h"
#include "data/chests/UserItemData.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "rewards/ChestOpening.h"

namespace arena {

class ChestStaticData;
class DynamicDataContainer;
class UserData;

/// Opens chests for a user: checks and takes the price, expands the chest (constant parts, one
/// weighted draw, nested chests), grants the items and counts the opening; answers the timer
/// questions of chests with a waiting period. Added by the registry before the data root and the
/// save manager; it works over the registry's StaticDataContainer and the data root's chest state,
/// looked up on first use, so it may be asked only once both are registered. It opens no window:
/// its message for the user goes out as OnWarning, which the start-up list connects to the
/// warning window before the save manager's load can raise it.
class ChestsManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "ChestsManager"; }

    /// Raised after every opening that passed the price check.
    engine::Event<> onUpdated;
    /// Raised with the translated "VimboCore.Chests.Maintenance" when a chest with parts yields
    /// nothing.
    engine::Event<const WarningNotice&> OnWarning;

    /// The chest was opened at least once (its state record has a Count above 0).
    bool GetChestWasOpen(const ChestStaticData& chest);
    /// Seconds left of the waiting period: 0 without state record or opening time, otherwise
    /// max(0, LastUpdateTime + PeriodForCollect - now), in double precision.
    double GetChestRemainTime(const ChestStaticData& chest);
    /// The user holds the price and the chest has no waiting period or it is over.
    bool CanOpenChest(const ChestStaticData& chest, const UserData& user);
    /// The user's shortfalls for the price.
    std::vector<UserItemData> NeedToOpenChest(const ChestStaticData& chest, const UserData& user) const;
    /// Opens the chest for the user and returns the rewards; none when the user does not hold the
    /// price (nothing changes, onUpdated is not raised). When a chest with parts yields nothing,
    /// the "VimboCore.Chests.Maintenance" warning is shown, the price stays, the opening is not
    /// counted and the list is empty. The waiting period is not checked here.
    std::optional<std::vector<UserItemData>> AddChestToUser(const ChestStaticData& chest, UserData& user);
    /// The expansion alone: counts random draws, takes no price, grants nothing, counts no opening.
    std::vector<UserItemData> ExpandChestFull(const ChestStaticData& chest, UserData& user);

    /// Registers the first-grant check on the data root, which runs it from Init and FirstInit;
    /// the registry calls this before the save manager loads the profile. The check does nothing
    /// once this manager is gone.
    void JoinDataRoot(DynamicDataContainer& root);
    /// The first-grant check: opens for the root's profile, in list order, every chest of the
    /// static data's UserFirstInitChests, then AndroidUserFirstInitChests, that was never opened.
    void CheckAllFirstInitChests(DynamicDataContainer& root);

private:
    ChestOpening& Opening();
    template <class List>
    void CheckFirstInitChests(const List& chests, UserData& user);

    std::unique_ptr<ChestOpening> _opening;
};

}  // namespace arena
