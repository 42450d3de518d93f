/*
 * Keeps, for each step, the behaviours that take it, sorted by registration number in two parallel
 * arrays. Refresh compares a behaviour's state with its listedSteps_ bits and inserts or erases
 * where they differ. Erasing only nulls the entry, so places hold during a walk; inserting before
 * the end shifts entries, so the place is logged for Follow. Compact closes the holes later.
 */
#include "engine/object/BehaviourSteps.h"

#include <algorithm>

#include "engine/object/Behaviour.h"

namespace engine {

namespace {

std::uint8_t Bit(std::size_t step) { return static_cast<std::uint8_t>(1u << step); }

}  // namespace

void BehaviourSteps::Refresh(Behaviour* b) {
    const bool live = Behaviour::RecordOf(*b).stepOrder != 0 && b->started_ && b->enabledState_;
    for (std::size_t step = 0; step < kBehaviourStepCount; ++step) {
        // With all three steps listed (7) and Update newly lacking (2), only Update differs: it is
        // erased and the bits become 5.
        const bool wanted = live && !(b->lackedSteps_ & Bit(step));
        const bool listed = b->listedSteps_ & Bit(step);
        if (wanted == listed) continue;
        if (wanted) {
            Insert(lists_[step], b);
            b->listedSteps_ |= Bit(step);
        } else {
            Erase(lists_[step], b);
            b->listedSteps_ &= static_cast<std::uint8_t>(~Bit(step));
        }
    }
}

// Must run while the behaviour still has its registration number, because Erase searches by it and
// would otherwise miss the entry.
void BehaviourSteps::Remove(Behaviour* b) {
    for (std::size_t step = 0; step < kBehaviourStepCount; ++step)
        if (b->listedSteps_ & Bit(step)) Erase(lists_[step], b);
    b->listedSteps_ = 0;
}

// Holes keep their order, so the array stays sorted for the search. In orders 3, 5, 9, order 5
// gives place 1 and order 6 gives place 2.
std::size_t BehaviourSteps::Place(const List& list, std::uint64_t order) {
    return static_cast<std::size_t>(std::lower_bound(list.orders.begin(), list.orders.end(), order) -
                                    list.orders.begin());
}

void BehaviourSteps::Insert(List& list, Behaviour* b) {
    const std::size_t at = Place(list, Behaviour::RecordOf(*b).stepOrder);
    if (at < list.orders.size() && list.orders[at] == Behaviour::RecordOf(*b).stepOrder) {
        list.entries[at] = b;  // back into the hole it left: the array stays where it is
        --list.holes;
        return;
    }
    // reserved first, so a failure leaves the arrays alike; a running walk rereads the array
    list.entries.reserve(list.entries.size() + 1);
    list.orders.reserve(list.orders.size() + 1);
    // Tells a running walk that its array pointer and count are stale. An append needs no log
    // entry, since it moves nothing.
    ++list.growth;
    // behaviours start in registration order, so a join is nearly always an append
    if (at == list.orders.size()) {
        list.entries.push_back(b);
        list.orders.push_back(Behaviour::RecordOf(*b).stepOrder);
        return;
    }
    // a running walk finds its place again
    if (list.walks > 0) list.inserted.reserve(list.inserted.size() + 1);
    list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(at), b);
    list.orders.insert(list.orders.begin() + static_cast<std::ptrdiff_t>(at), Behaviour::RecordOf(*b).stepOrder);
    if (list.walks > 0) list.inserted.push_back(at);
}

void BehaviourSteps::Erase(List& list, Behaviour* b) {
    const std::size_t at = Place(list, Behaviour::RecordOf(*b).stepOrder);
    if (at == list.entries.size() || list.entries[at] != b) return;
    list.entries[at] = nullptr;
    ++list.holes;
}

std::size_t BehaviourSteps::Follow(const List& list, std::size_t at, std::size_t& seen) {
    // Log entries apply in turn, each place counting the insertions before it. From place 4 with 2
    // and 5 logged, 2 moves it to 5 and then 5 moves it to 6.
    for (; seen < list.inserted.size(); ++seen)
        if (list.inserted[seen] <= at) ++at;
    return at;
}

void BehaviourSteps::Compact() {
    for (List& list : lists_) {
        // Closing holes moves entries to earlier places, which Follow cannot correct, so a list
        // being walked waits.
        if (list.walks > 0 || list.holes == 0) continue;
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            if (!list.entries[i]) continue;
            list.entries[out] = list.entries[i];
            list.orders[out] = list.orders[i];
            ++out;
        }
        list.entries.resize(out);
        list.orders.resize(out);
        list.holes = 0;
        ++list.growth;
    }
}

void BehaviourSteps::Clear() {
    for (List& list : lists_) {
        // A bit left set would make Refresh believe the behaviour is still listed and not insert
        // it again.
        for (Behaviour* b : list.entries)
            if (b) b->listedSteps_ = 0;
        list.entries.clear();
        list.orders.clear();
        list.holes = 0;
        ++list.growth;
    }
}

}  // namespace engine
