/*
 * Finds catalogue entries by Ident or Type, and checks and links the static data once it has been
 * read. OnAfterDeserialize runs ResolveAndValidate, which gathers problems into one list instead
 * of stopping at the first, and throws them together. That pass goes from the catalogues to the
 * price and part lines of the chests, then to chests that contain themselves, and last to the
 * references in BaseParams and AdsParams, which it points at loaded entries. Its checks use the
 * same first-match lookups that callers use, so both see the same entry for an Ident. Warnings is
 * a separate read-only pass that throws nothing for the doubts it finds.
 */
#include "data/StaticDataContainer.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "core/formula/ExpressionParser.h"
#include "data/StaticDataError.h"

namespace arena {

namespace {

// Index 3 of "ChestsStatic" with Ident "box" gives "ChestsStatic[3] (Ident 'box')". The zero-based
// index tells apart entries that share an Ident.
std::string EntryName(const std::string& list, size_t index, const std::string& ident) {
    return list + "[" + std::to_string(index) + "] (Ident '" + ident + "')";
}

// A linear scan in catalogue order. Null entries are skipped because lookups also run during
// validation, before a catalogue with nulls has been rejected. An empty ident gets no special
// treatment: it matches an entry whose own Ident is empty.
template <class T>
std::shared_ptr<T> FirstByIdent(const std::vector<std::shared_ptr<T>>& list,
                                const std::string& ident) {
    for (const auto& entry : list)
        if (entry && entry->Ident == ident) return entry;
    return nullptr;
}

// Null entries and repeated Idents (a later duplicate is never found by a lookup).
template <class T>
void CheckCatalogue(const std::vector<std::shared_ptr<T>>& list, const std::string& name,
                    const std::string& prefix, std::vector<std::string>& problems) {
    std::map<std::string, size_t> first;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            problems.push_back(prefix + name + "[" + std::to_string(i) +
                               "]: an entry may not be null");
            continue;
        }
        // emplace leaves an existing key alone, so the map keeps the index of the first holder.
        // With Idents a, b, a, a, entries 2 and 3 are both reported as repeating [0].
        auto [it, inserted] = first.emplace(list[i]->Ident, i);
        if (!inserted)
            problems.push_back(prefix + EntryName(name, i, list[i]->Ident) + ": Ident: repeats " +
                               name + "[" + std::to_string(it->second) +
                               "]; lookups only ever find the first");
    }
}

}  // namespace

std::shared_ptr<ResourceStaticData> StaticDataContainer::GetResourceByIdent(
    const std::string& ident) const {
    return FirstByIdent(ResourcesStatic, ident);
}

std::shared_ptr<ChestStaticData> StaticDataContainer::GetChestByIdent(
    const std::string& ident) const {
    return FirstByIdent(ChestsStatic, ident);
}

std::vector<std::shared_ptr<ChestStaticData>> StaticDataContainer::GetChestsByType(
    const std::string& chestType) const {
    // The list is new, but its pointers are shared with the catalogue, so changing a returned
    // chest changes the static data itself.
    std::vector<std::shared_ptr<ChestStaticData>> found;
    for (const auto& chest : ChestsStatic)
        if (chest && chest->Type == chestType) found.push_back(chest);
    return found;
}

std::vector<std::shared_ptr<ChestStaticData>> StaticDataContainer::GetChestsByIdentPostfix(
    const std::string& identPostfix) const {
    std::vector<std::shared_ptr<ChestStaticData>> found;
    for (const auto& chest : ChestsStatic)
        if (chest && chest->Ident.ends_with(identPostfix)) found.push_back(chest);
    return found;
}

void StaticDataContainer::OnAfterDeserialize() {
    // References are already resolved when this returns, so a throw below leaves the container
    // filled in, not rolled back.
    std::vector<std::string> problems = ResolveAndValidate();
    if (!problems.empty()) throw StaticDataError(std::move(problems));
}

std::string StaticDataContainer::ProblemPrefix() const {
    return (_sourceLabel.empty() ? std::string("StaticData") : _sourceLabel) + ": ";
}

// Problems found early do not stop the later steps, so references are resolved even in data that
// will be rejected. Each reference is looked up afresh from its stored Ident, which lets a
// repeated call pick up added or removed entries.
std::vector<std::string> StaticDataContainer::ResolveAndValidate() {
    std::vector<std::string> problems;
    const std::string prefix = ProblemPrefix();

    CheckCatalogue(ResourcesStatic, "ResourcesStatic", prefix, problems);
    CheckCatalogue(ChestsStatic, "ChestsStatic", prefix, problems);

    // an item line names a catalogue entry of its kind; Social lines have none
    auto checkItem = [&](const std::string& where, ChestPartItemType type,
                         const std::string& ident) {
        // The kind is tested first, so a line of unknown kind yields one problem and no Ident
        // lookup. A known kind other than Resource or Chest passes with its Ident unchecked.
        if (!IsKnownItemType(type)) {
            problems.push_back(where + ".Type: unknown item type " + ToString(type));
        } else if (type == ChestPartItemType::Resource && !GetResourceByIdent(ident)) {
            problems.push_back(where + ".Ident: unknown resource '" + ident + "'");
        } else if (type == ChestPartItemType::Chest && !GetChestByIdent(ident)) {
            problems.push_back(where + ".Ident: unknown chest '" + ident + "'");
        }
    };

    for (size_t i = 0; i < ChestsStatic.size(); ++i) {
        const auto& chest = ChestsStatic[i];
        // CheckCatalogue has already reported the null entry.
        if (!chest) continue;
        const std::string entry = prefix + EntryName("ChestsStatic", i, chest->Ident) + ": ";
        // NaN < 0 is false, so the range test alone would let NaN through; isfinite also stops
        // infinity.
        if (!std::isfinite(chest->PeriodForCollect) || chest->PeriodForCollect < 0)
            problems.push_back(entry + "PeriodForCollect: must be 0 or more seconds");
        for (size_t k = 0; k < chest->Price.size(); ++k) {
            const UserItemData& line = chest->Price[k];
            const std::string where = entry + "Price[" + std::to_string(k) + "]";
            checkItem(where, line.Type, line.Ident);
            if (line.Amount <= 0)
                problems.push_back(where + ".Amount: must be above 0 (is " +
                                   std::to_string(line.Amount) + ")");
            // the store only looks at the first line, so a later Social line would be sold for
            // resources instead
            if (line.Type == ChestPartItemType::Social && k > 0)
                problems.push_back(where + ".Type: a Social line must be the first price line");
        }
        for (size_t k = 0; k < chest->Items.size(); ++k) {
            const std::string where = entry + "Items[" + std::to_string(k) + "]";
            const auto& part = chest->Items[k];
            if (!part) {
                problems.push_back(where + ": a part may not be null");
                continue;
            }
            checkItem(where, part->Type, part->Ident);
            // The three amount tests are independent: a minimum of 5 with a maximum of -1 gives
            // two problems, the negative maximum and the minimum above it. Equal bounds such as 3
            // and 3 pass, and so does 0, unlike in a price line.
            if (part->MinAmount < 0)
                problems.push_back(where + ".MinAmount: may not be negative (is " +
                                   std::to_string(part->MinAmount) + ")");
            if (part->MaxAmount < 0)
                problems.push_back(where + ".MaxAmount: may not be negative (is " +
                                   std::to_string(part->MaxAmount) + ")");
            if (part->MinAmount > part->MaxAmount)
                problems.push_back(where + ".MinAmount: above MaxAmount (" +
                                   std::to_string(part->MinAmount) + " > " +
                                   std::to_string(part->MaxAmount) + ")");
            // The formula of a constant reward is not parsed here, so its text goes unchecked.
            if (part->IsConstantReward()) continue;
            try {
                // The first call parses the formula and the part keeps the result for later use; a
                // formula that does not parse throws into the handler below.
                const auto& formula = part->Expression();
                for (const std::string& name : formula->ParameterNames())
                    if (name != ChestPartItem::TRIES && name != ChestPartItem::GOODS)
                        problems.push_back(where + ".WeightFormula: '" + part->WeightFormula +
                                           "' reads the parameter '" + name +
                                           "', which no chest provides (only TRIES and GOODS)");
            } catch (const ExpressionParseError& e) {
                problems.push_back(where + ".WeightFormula: '" + part->WeightFormula +
                                   "' does not parse: " + e.what());
            }
        }
    }

    // A chest that reaches itself through Chest parts would be opened without end.
    for (size_t i = 0; i < ChestsStatic.size(); ++i) {
        const auto& start = ChestsStatic[i];
        // Part Idents resolve to the first entry with that Ident, so a later duplicate can't be
        // reached from any chest and can't close a loop.
        if (!start || GetChestByIdent(start->Ident) != start) continue;
        // Chests already entered in this search. Each is expanded at most once, which ends the
        // walk on a loop that bypasses the start: for A -> B -> C -> B, the search from A stops at
        // the second B and reports nothing, while the searches from B and C each report their own
        // loop.
        std::set<const ChestStaticData*> visited;
        // The Idents on the current path, beginning with the start. If A holds B and B holds A, it
        // ends as A, B, A and is printed as "A -> B -> A".
        std::vector<std::string> trail{start->Ident};
        size_t firstPart = 0;
        // A depth-first search held in a std::function so that the lambda can call itself by name.
        // On success it returns at once and leaves the trail as the path found.
        std::function<bool(const ChestStaticData&, bool)> reachesStart =
            [&](const ChestStaticData& chest, bool top) {
                for (size_t k = 0; k < chest.Items.size(); ++k) {
                    const auto& part = chest.Items[k];
                    if (!part || part->Type != ChestPartItemType::Chest) continue;
                    auto inner = GetChestByIdent(part->Ident);
                    // An unknown Ident was reported by checkItem above.
                    if (!inner) continue;
                    // Recorded only at the outermost level, so the message names the start chest's
                    // own part even when the loop closes several chests deeper.
                    if (top) firstPart = k;
                    trail.push_back(inner->Ident);
                    // Tested before the visited set, which never holds the start; a chest that
                    // directly contains itself is caught here with the path "A -> A".
                    if (inner == start) return true;
                    if (visited.insert(inner.get()).second && reachesStart(*inner, false))
                        return true;
                    // This part led nowhere, so its Ident leaves the path before the next part is
                    // tried.
                    trail.pop_back();
                }
                return false;
            };
        if (reachesStart(*start, true)) {
            std::string path;
            for (const auto& ident : trail) path += (path.empty() ? "" : " -> ") + ident;
            problems.push_back(prefix + EntryName("ChestsStatic", i, start->Ident) + ": Items[" +
                               std::to_string(firstPart) + "].Ident: the chest contains itself (" +
                               path + ")");
        }
    }

    auto resolveChests = [&](std::vector<StaticRef<ChestStaticData>>& list,
                             const std::string& name) {
        for (size_t k = 0; k < list.size(); ++k) {
            auto chest = GetChestByIdent(list[k].Ident());
            // Resolved even when the lookup gave null, which clears a target left by an earlier
            // call. An empty Ident is looked up like any other here, unlike the optional ads
            // references below.
            list[k].Resolve(chest);
            const std::string where = prefix + "BaseParams." + name + "[" + std::to_string(k) + "]";
            if (!chest)
                problems.push_back(where + ": unknown chest '" + list[k].Ident() + "'");
            // a price the new user does not hold would leave the grant retried at every start
            else if (!chest->Price.empty())
                problems.push_back(where + ": chest '" + chest->Ident +
                                   "': Price: a first-grant chest may not have a price");
        }
    };
    resolveChests(BaseParams.UserFirstInitChests, "UserFirstInitChests");
    resolveChests(BaseParams.IosUserFirstInitChests, "IosUserFirstInitChests");
    resolveChests(BaseParams.AndroidUserFirstInitChests, "AndroidUserFirstInitChests");

    // the ads references are optional: an empty Ident means none
    auto& resourceRef = AdsParams.AdsDisablerResource;
    // The lookup is skipped for an empty Ident because it could match a catalogue entry whose own
    // Ident is empty.
    resourceRef.Resolve(resourceRef.Ident().empty() ? nullptr
                                                    : GetResourceByIdent(resourceRef.Ident()));
    // The reference tests false when it has no target, so this must come after Resolve.
    if (!resourceRef.Ident().empty() && !resourceRef)
        problems.push_back(prefix + "AdsParams.AdsDisablerResource: unknown resource '" +
                           resourceRef.Ident() + "'");
    auto& chestRef = AdsParams.AdsDisablerChest;
    chestRef.Resolve(chestRef.Ident().empty() ? nullptr : GetChestByIdent(chestRef.Ident()));
    if (!chestRef.Ident().empty() && !chestRef)
        problems.push_back(prefix + "AdsParams.AdsDisablerChest: unknown chest '" +
                           chestRef.Ident() + "'");

    return problems;
}

// Works from the catalogue alone and needs no resolved references, so it does not depend on an
// earlier ResolveAndValidate.
std::vector<std::string> StaticDataContainer::Warnings() const {
    std::vector<std::string> warnings;
    const std::string prefix = ProblemPrefix();
    for (size_t i = 0; i < ChestsStatic.size(); ++i) {
        const auto& chest = ChestsStatic[i];
        if (!chest) continue;
        // GOODS is kept per kind and Ident, so two random parts granting the same item feed one
        // counter: a formula meant to count its own part also sees the other part's draws
        std::map<std::pair<ChestPartItemType, std::string>, std::vector<size_t>> drawnParts;
        for (size_t k = 0; k < chest->Items.size(); ++k) {
            const auto& part = chest->Items[k];
            // Part indexes are grouped by what they grant. If parts 0 and 2 draw the same resource
            // and part 1 draws a chest, the groups are [0, 2] and [1], and only the first goes
            // further.
            if (part && !part->IsConstantReward()) drawnParts[{part->Type, part->Ident}].push_back(k);
        }
        for (const auto& [key, indexes] : drawnParts) {
            if (indexes.size() < 2) continue;
            for (size_t k : indexes) {
                const auto& part = chest->Items[k];
                bool readsGoods = false;
                try {
                    readsGoods = part->Expression()->Uses(ChestPartItem::GOODS);
                } catch (const ExpressionParseError&) {
                    continue;  // reported as a problem
                }
                // Only a part that reads GOODS is affected by sharing. In the group [0, 2] with
                // GOODS read by part 2 alone, there is one warning, for Items[2], naming Items[0].
                if (!readsGoods) continue;
                std::string others;
                for (size_t other : indexes)
                    if (other != k) others += (others.empty() ? "Items[" : ", Items[") + std::to_string(other) + "]";
                warnings.push_back(prefix + EntryName("ChestsStatic", i, chest->Ident) + ": Items[" +
                                   std::to_string(k) + "].WeightFormula: GOODS counts the draws of " +
                                   ToString(key.first) + " '" + key.second + "', which " + others +
                                   " of this chest also grants; its draws raise this part's GOODS too");
            }
        }
    }
    return warnings;
}

}  // namespace arena
