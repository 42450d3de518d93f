#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

/// The per-frame steps the player loop walks over behaviours.
enum class BehaviourStep : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t kBehaviourStepCount = 3;

/// For each step, the behaviours that take it now, in registration order: registered, started,
/// active and enabled (OnEnable ran, OnDisable did not), and not known to lack the step. The
/// lists change when any of that changes (Refresh), so the frame walk reads nothing but the list
/// and calls each entry, instead of checking every behaviour on every call.
///
/// Changes during a walk follow what the walk would see if it checked each behaviour as it
/// came to it: one that leaves is skipped from then on; one that joins after the current
/// entry is called in this walk, one that joins before it is not. Leaving leaves a hole (its
/// place is kept for a quick rejoin); holes are dropped by Compact, which does nothing while a
/// walk runs.
class BehaviourSteps {
public:
    /// Brings `behaviour`'s membership in line with its state; cheap when nothing changed.
    void Refresh(Behaviour* behaviour);
    /// Takes `behaviour` out of every list (it is unregistered).
    void Remove(Behaviour* behaviour);

    /// Calls `call(behaviour)` for each entry of `step`'s list, in order. When a call throws, the
    /// walk calls `failed(behaviour, listed)` inside the handler (`listed`: the behaviour is
    /// still this list's entry, so neither left nor destroyed) and goes on with the next entry;
    /// what `failed` throws ends the walk.
    ///
    /// The calls are the hot path of the frame: the walk stores nothing per call, and the
    /// handler sits outside the loop, so a call costs a load, a test, the call itself and a look
    /// at the length counter.
    template <class F, class Failed>
    void Walk(BehaviourStep step, F&& call, Failed&& failed) {
        List& list = lists_[static_cast<std::size_t>(step)];
        const WalkScope scope(list);
        // the place is a local: only an insertion at or before it (logged in `inserted`) moves it
        std::size_t seen = list.inserted.size();
        std::size_t i = 0;
        Behaviour* b = nullptr;
        for (;;) {
            try {
                // the array is read through locals until a call changes its length
                std::uint64_t seenGrowth = list.growth;
                Behaviour* const* entries = list.entries.data();
                std::size_t count = list.entries.size();
                for (; i < count; ++i) {
                    b = entries[i];
                    if (!b) continue;
                    call(b);
                    if (list.growth != seenGrowth) {
                        i = Follow(list, i, seen);
                        seenGrowth = list.growth;
                        entries = list.entries.data();
                        count = list.entries.size();
                    }
                }
                return;
            } catch (...) {
                i = Follow(list, i, seen);
                const bool listed = i < list.entries.size() && list.entries[i] == b;
                failed(b, listed);
                ++i;
            }
        }
    }

    /// Drops the holes (end of frame).
    void Compact();
    void Clear();
    /// Entries of `step`'s list, holes included (tests).
    std::size_t EntryCount(BehaviourStep step) const { return lists_[static_cast<std::size_t>(step)].entries.size(); }

private:
    struct List {
        // by order; null: a hole. The walk reads only this array, so it is kept apart from the
        // orders, which only the search reads.
        std::vector<Behaviour*> entries;
        std::vector<std::uint64_t> orders;  // each entry's registration number; kept by a hole
        std::size_t holes = 0;
        std::uint64_t growth = 0;  // changes of the array's length (a hole changes nothing)
        int walks = 0;  // walks of this list running (a step may run a nested walk)
        // while walking: the places of insertions that moved entries to later places, in turn
        std::vector<std::size_t> inserted;
    };
    struct WalkScope {
        explicit WalkScope(List& l) : list(l) { ++list.walks; }
        ~WalkScope() {
            if (--list.walks == 0) list.inserted.clear();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        List& list;
    };
    /// The place `at` moves to after the insertions logged since `seen`, which it takes as seen.
    static std::size_t Follow(const List& list, std::size_t at, std::size_t& seen);
    /// The place of the first entry whose order is not below `order`.
    static std::size_t Place(const List& list, std::uint64_t order);
    void Insert(List& list, Behaviour* behaviour);
    void Erase(List& list, Behaviour* behaviour);

    std::array<List, kBehaviourStepCount> lists_;
};

}  // namespace engine
