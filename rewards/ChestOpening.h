#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/chests/UserItemData.h"

namespace arena {

class ChestPartItem;
class ChestStaticData;
class ChestsDataContainer;
class Expression;
class StaticDataContainer;
class UserData;

/// How an opening ended.
enum class ChestOpeningOutcome {
    /// The user does not hold the price; nothing changed.
    PriceNotHeld,
    /// The chest has parts but yielded nothing; the price stays with the user, the opening is not
    /// counted (draw counts already made stay).
    NothingToGrant,
    /// The price was taken, the rewards granted and the opening counted.
    Opened,
};

/// The opening of chests for a profile, over a chest catalogue and a chest state: price check
/// and take, expansion into items (every constant part, one part drawn by weight from the
/// others, nested chests expanded), grant, and counting. Every draw comes from the shared
/// engine::Random. The chests manager runs it over the registry's data; the simulator and the
/// benchmark run it over data of their own. Main thread only.
class ChestOpening {
public:
    /// Both must outlive this object.
    ChestOpening(const StaticDataContainer& staticData, ChestsDataContainer& chests);

    /// Opens `chest` for `user`; on Opened and NothingToGrant `rewards` holds what was granted
    /// (empty for NothingToGrant), otherwise it is left empty. The waiting period is not checked.
    /// Throws ExpressionParseError for a formula that does not parse, before granting anything.
    ChestOpeningOutcome Open(const ChestStaticData& chest, UserData& user,
                             std::vector<UserItemData>& rewards);

    /// The rewards of one expansion, nested chests expanded; counts the draws of random parts
    /// but takes no price, grants nothing and does not count the opening.
    std::vector<UserItemData> ExpandChestFull(const ChestStaticData& chest, UserData& user);

    /// True for a part that is not a chest; for a chest part, whether the named chest has a part
    /// that is, recursively (a chest without parts, or an unknown one, is not).
    bool CanOpenChestPart(const ChestPartItem& part) const;

    /// Writes "Выдано <chest> <part>" for every random draw (on by default).
    bool LogDraws = true;
    /// Called for every reward appended for a part, constant or drawn, before nested chests are
    /// expanded: the chest whose part it is, the part and the reward.
    std::function<void(const ChestStaticData&, const ChestPartItem&, const UserItemData&)>
        OnPartGranted;
    /// Called when a chest with random parts granted none of them in one expansion.
    std::function<void(const ChestStaticData&)> OnNoRandomPart;

private:
    void ExpandChest(const ChestStaticData& chest, UserData& user,
                     std::vector<UserItemData>& result, int depth);
    void DrawRandomPart(const ChestStaticData& chest, std::vector<UserItemData>& result);
    bool CanOpenChestPart(const ChestPartItem& part, int depth) const;
    void AddChestPartItemToResults(const ChestStaticData& chest, const ChestPartItem& part,
                                   std::vector<UserItemData>& result);
    /// A random part with its formula and the GOODS it sees during one draw (nothing is counted
    /// between sorting and walking, so the counter is read once).
    struct Candidate {
        const ChestPartItem* Part;
        Expression* Formula;
        double Goods;
    };
    /// The formula's value with TRIES and GOODS bound.
    static double Weight(const Candidate& candidate, double tries);

    const StaticDataContainer& _staticData;
    ChestsDataContainer& _chests;
    std::vector<Candidate> _forced;
    std::vector<Candidate> _pool;
};

}  // namespace arena
