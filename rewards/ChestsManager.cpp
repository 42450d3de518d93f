/*
 * Puts the game's managers and events around ChestOpening, which does the opening itself.
 * AddChestToUser is the central path: it turns the outcome into a return value, a warning and an
 * update event, and the first-grant check goes through it as well. The timer questions read the
 * chest state in DynamicDataContainer and compare it with TimeUtils, without involving
 * ChestOpening.
 */
#include "rewards/ChestsManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/TimeUtils.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "data/UserData.h"
#include "data/chests/ChestStaticData.h"
#include "engine/object/Handle.h"

namespace arena {

// Built at the first call, since RequireManager needs both containers by then; later calls reuse
// the same object.
ChestOpening& ChestsManager::Opening() {
    if (!_opening) {
        _opening = std::make_unique<ChestOpening>(RequireManager<StaticDataContainer>("ChestsManager"),
                                                  RequireManager<DynamicDataContainer>("ChestsManager").Chests);
    }
    return *_opening;
}

bool ChestsManager::GetChestWasOpen(const ChestStaticData& chest) {
    return RequireManager<DynamicDataContainer>("ChestsManager").Chests.GetChestCounts(chest) > 0;
}

// With a last opening at 1000 and a period of 60, now 1030 gives 30, while now 1100 gives -40,
// which is clamped to 0. Doubles let the difference go below zero, where unsigned arithmetic would
// wrap to a huge wait.
double ChestsManager::GetChestRemainTime(const ChestStaticData& chest) {
    const uint32_t last = RequireManager<DynamicDataContainer>("ChestsManager").Chests.GetChestLastUpdateTime(chest);
    if (last == 0) return 0;
    const double remain = static_cast<double>(last) + static_cast<double>(chest.PeriodForCollect) -
                          static_cast<double>(TimeUtils::EpochNow());
    return std::max(0.0, remain);
}

bool ChestsManager::CanOpenChest(const ChestStaticData& chest, const UserData& user) {
    // Comparing a double with exactly 0 works because GetChestRemainTime clamps each finished wait
    // to 0.
    return user.HasItems(chest.Price) && (chest.PeriodForCollect == 0 || GetChestRemainTime(chest) == 0);
}

std::vector<UserItemData> ChestsManager::NeedToOpenChest(const ChestStaticData& chest,
                                                         const UserData& user) const {
    return user.NeedItems(chest.Price);
}

std::optional<std::vector<UserItemData>> ChestsManager::AddChestToUser(const ChestStaticData& chest,
                                                                      UserData& user) {
    std::vector<UserItemData> rewards;
    const ChestOpeningOutcome outcome = Opening().Open(chest, user, rewards);
    // An empty optional means the price was not held; an empty list means the opening ran but
    // yielded nothing. Callers can tell the two apart.
    if (outcome == ChestOpeningOutcome::PriceNotHeld) return std::nullopt;
    // Does not return: listeners of onUpdated are still called, after the warning.
    if (outcome == ChestOpeningOutcome::NothingToGrant) {
        OnWarning.Invoke(WarningNotice{
            RequireManager<LocalizationManager>("ChestsManager").GetTranslation("VimboCore.Chests.Maintenance")});
    }
    onUpdated.Invoke();
    return rewards;
}

std::vector<UserItemData> ChestsManager::ExpandChestFull(const ChestStaticData& chest, UserData& user) {
    return Opening().ExpandChestFull(chest, user);
}

// The state is asked again just before each opening, so a chest listed twice is skipped the second
// time once its first opening was counted. An opening that fails or yields nothing is not counted,
// and the chest is tried again at the next check.
template <class List>
void ChestsManager::CheckFirstInitChests(const List& chests, UserData& user) {
    for (const auto& chest : chests) {
        // references the loader could not resolve read as none and are skipped
        if (!chest || GetChestWasOpen(*chest)) continue;
        AddChestToUser(*chest, user);
    }
}

void ChestsManager::JoinDataRoot(DynamicDataContainer& root) {
    // The data root keeps the callback and may outlive this manager, hence a handle instead of a
    // raw pointer.
    engine::Handle<ChestsManager> self(this);
    root.SetFirstGrantCheck([self](DynamicDataContainer& data) {
        if (ChestsManager* manager = self.get()) manager->CheckAllFirstInitChests(data);
    });
}

void ChestsManager::CheckAllFirstInitChests(DynamicDataContainer& root) {
    const StaticDataContainer& data = RequireManager<StaticDataContainer>("ChestsManager");
    CheckFirstInitChests(data.BaseParams.UserFirstInitChests, root.God());
    CheckFirstInitChests(data.BaseParams.AndroidUserFirstInitChests, root.God());
}

}  // namespace arena
