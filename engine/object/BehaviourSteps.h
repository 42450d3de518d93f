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

    /// Calls `call(behaviour)` for each entry of `step`'s list, in order.
    template <class F>
    void Walk(BehaviourStep step, F&& call) {
        List& list = lists_[static_cast<std::size_t>(step)];
        const bool outerWalking = list.walking;
        const std::uint64_t outerCurrent = list.current;
        list.walking = true;
        // the place is a local: only an insertion before it (which bumps `shifts`) moves it
        std::uint64_t seenShifts = list.shifts;
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            const Entry& entry = list.entries[i];
            Behaviour* b = entry.behaviour;
            if (!b) continue;
            list.current = entry.order;
            call(b);
            if (list.shifts != seenShifts) {
                seenShifts = list.shifts;
                i = IndexOf(list, list.current);
            }
        }
        list.walking = outerWalking;
        list.current = outerCurrent;
    }
    /// Whether `behaviour` is the entry `step`'s walk is calling, and still listed (false once it
    /// left, whether disabled or destroyed).
    bool IsCurrent(BehaviourStep step, const Behaviour* behaviour) const;

    /// Drops the holes (end of frame).
    void Compact();
    void Clear();
    /// Entries of `step`'s list, holes included (tests).
    std::size_t EntryCount(BehaviourStep step) const { return lists_[static_cast<std::size_t>(step)].entries.size(); }

private:
    struct Entry {
        std::uint64_t order;     // the behaviour's registration number; kept by a hole
        Behaviour* behaviour;    // null: a hole
    };
    struct List {
        std::vector<Entry> entries;  // by order
        std::size_t holes = 0;
        bool walking = false;
        std::uint64_t current = 0;  // while walking: the order of the entry being called
        std::uint64_t shifts = 0;   // insertions that moved entries to later places
    };
    /// The place of the entry with `order` (it exists: holes keep their order).
    static std::size_t IndexOf(const List& list, std::uint64_t order);
    void Insert(List& list, Behaviour* behaviour);
    void Erase(List& list, Behaviour* behaviour);

    std::array<List, kBehaviourStepCount> lists_;
};

}  // namespace engine
