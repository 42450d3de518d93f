/*
 * Turns a chest into a flat list of rewards and settles it with the user's data. Open checks the
 * price, expands the chest, then takes the price, adds the rewards and counts the opening;
 * ExpandChestFull does the expansion alone. An expansion appends the constant parts, draws at most
 * one random part, and replaces chest entries by their own expansions. Draw counts kept in the
 * chest state feed the weight formulas of later draws.
 */
#include "rewards/ChestOpening.h"

#include <stdexcept>
#include <string>

#include "core/formula/Expression.h"
#include "data/ChestsDataContainer.h"
#include "data/StaticDataContainer.h"
#include "data/UserData.h"
#include "data/chests/ChestPartItem.h"
#include "data/chests/ChestStaticData.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace arena {

namespace {

// The loader rejects chests that contain themselves; code-built ones are stopped here instead
// of recursing without end.
constexpr int MAX_NESTING = 64;

[[noreturn]] void TooDeep(const std::string& ident) {
    throw std::logic_error("ChestOpening: chest '" + ident +
                           "' is nested more than 64 deep; it contains itself");
}

}  // namespace

ChestOpening::ChestOpening(const StaticDataContainer& staticData, ChestsDataContainer& chests)
    : _staticData(staticData), _chests(chests) {}

ChestOpeningOutcome ChestOpening::Open(const ChestStaticData& chest, UserData& user,
                                       std::vector<UserItemData>& rewards) {
    // the caller's list is the expansion buffer, so repeated openings reuse its storage
    rewards.clear();
    if (!user.HasItems(chest.Price)) return ChestOpeningOutcome::PriceNotHeld;
    // Expansion comes before any change to the user's items, so an exception from it leaves the
    // price untaken and the rewards ungranted.
    ExpandChest(chest, user, rewards, 0);
    // A chest that lists no items at all still opens: the price is taken and the opening counted.
    if (rewards.empty() && !chest.Items.empty()) return ChestOpeningOutcome::NothingToGrant;
    user.RemoveItems(chest.Price);
    user.AddItems(rewards);
    _chests.IncreaseChest(chest);
    return ChestOpeningOutcome::Opened;
}

std::vector<UserItemData> ChestOpening::ExpandChestFull(const ChestStaticData& chest,
                                                        UserData& user) {
    std::vector<UserItemData> result;
    ExpandChest(chest, user, result, 0);
    return result;
}

void ChestOpening::ExpandChest(const ChestStaticData& chest, UserData& user,
                               std::vector<UserItemData>& result, int depth) {
    if (depth > MAX_NESTING) TooDeep(chest.Ident);
    // Entries before start belong to the callers, which walk them themselves.
    const size_t start = result.size();
    for (const auto& part : chest.ConstantReward()) AddChestPartItemToResults(chest, *part, result);
    DrawRandomPart(chest, result);

    // Nested chests: each becomes the rewards of as many expansions as its amount, appended at
    // the end; those hold no chests, so the walk only has to look at each index once more.
    for (size_t i = start; i < result.size();) {
        if (result[i].Type != ChestPartItemType::Chest) {
            ++i;
            continue;
        }
        // Copied, because the erase below removes the element. The index stays, as the next entry
        // slides into it: gold, chest x2, gem becomes gold, gem, followed by two inner expansions.
        // An unknown chest or an amount of 0 just drops the entry.
        const UserItemData entry = result[i];
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto inner = _staticData.GetChestByIdent(entry.Ident))
            for (int32_t n = 0; n < entry.Amount; ++n) ExpandChest(*inner, user, result, depth + 1);
    }
}

double ChestOpening::Weight(const Candidate& candidate, double tries) {
    candidate.Formula->Set(ChestPartItem::TRIES, tries);
    candidate.Formula->Set(ChestPartItem::GOODS, candidate.Goods);
    return candidate.Formula->Value();
}

// Parts whose formula gives exactly 1 are forced and, when there are any, shut out the rest;
// otherwise the pool is drawn in proportion to weight. Both buffers are shared members, which
// works because nested chests are expanded only after this draw has returned.
void ChestOpening::DrawRandomPart(const ChestStaticData& chest, std::vector<UserItemData>& result) {
    const auto& random = chest.RandomReward();
    if (random.empty()) return;
    _forced.clear();
    _pool.clear();
    const double tries = _chests.GetChestTries(chest);
    float forcedTotal = 0;
    float poolTotal = 0;
    for (const auto& part : random) {
        if (!CanOpenChestPart(*part)) continue;
        Expression* formula = part->Expression().get();
        // A constant weight goes to the pool whatever its value, so a constant 1 does not force
        // its part.
        if (part->IsConstantWeight()) {
            _pool.push_back({part.get(), formula, 0});
            poolTotal += static_cast<float>(formula->Value());
            continue;
        }
        const Candidate candidate{part.get(), formula,
                                  formula->Uses(ChestPartItem::GOODS)
                                      ? static_cast<double>(_chests.GetChestPartCounts(chest, *part))
                                      : 0.0};
        const double value = Weight(candidate, tries);
        if (value == 1.0) {
            _forced.push_back(candidate);
            forcedTotal += 1;
        } else {
            _pool.push_back(candidate);
            if (value >= 0) poolTotal += static_cast<float>(value);
        }
    }
    const bool useForced = !_forced.empty();
    const std::vector<Candidate>& chosen = useForced ? _forced : _pool;
    // For pool weights 2, 3 and 5 the range ends at 10; r = 4 leaves 2 after the first part and -1
    // after the second, which is chosen.
    float r = engine::Random::Range(0.0f, useForced ? forcedTotal : poolTotal);
    for (const Candidate& candidate : chosen) {
        // evaluated again, as a formula with rnd gives a new value each time
        const double value = Weight(candidate, tries);
        if (value >= 0) r -= static_cast<float>(value);
        if (r <= 0) {
            const ChestPartItem& part = *candidate.Part;
            _chests.IncreaseChestPartCount(chest, part);
            if (LogDraws) engine::Log::Info("Выдано " + chest.Ident + " " + part.Ident);
            AddChestPartItemToResults(chest, part, result);
            return;
        }
    }
    // Reached when no part can be opened, or when the re-evaluated weights add up to less than r.
    if (OnNoRandomPart) OnNoRandomPart(chest);
}

bool ChestOpening::CanOpenChestPart(const ChestPartItem& part) const {
    return CanOpenChestPart(part, 0);
}

// Stops at the first part that can yield an item, so a chest holding both gold and itself passes
// if the gold is reached first.
bool ChestOpening::CanOpenChestPart(const ChestPartItem& part, int depth) const {
    if (part.Type != ChestPartItemType::Chest) return true;
    if (depth > MAX_NESTING) TooDeep(part.Ident);
    auto inner = _staticData.GetChestByIdent(part.Ident);
    if (!inner) return false;
    for (const auto& p : inner->ConstantReward())
        if (CanOpenChestPart(*p, depth + 1)) return true;
    for (const auto& p : inner->RandomReward())
        if (CanOpenChestPart(*p, depth + 1)) return true;
    return false;
}

void ChestOpening::AddChestPartItemToResults(const ChestStaticData& chest, const ChestPartItem& part,
                                             std::vector<UserItemData>& result) {
    // integer range: the upper bound is never drawn, and equal bounds give MinAmount
    const int32_t amount = part.MinAmount == part.MaxAmount
                               ? part.MinAmount
                               : engine::Random::Range(part.MinAmount, part.MaxAmount);
    result.emplace_back(part.Type, part.Ident, amount);
    // The callback gets a reference into the growing list, which a later append may invalidate.
    if (OnPartGranted) OnPartGranted(chest, part, result.back());
}

}  // namespace arena
