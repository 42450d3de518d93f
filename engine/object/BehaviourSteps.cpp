#include "engine/object/BehaviourSteps.h"

#include <algorithm>

#include "engine/object/Behaviour.h"

namespace engine {

namespace {

std::uint8_t Bit(std::size_t step) { return static_cast<std::uint8_t>(1u << step); }

}  // namespace

void BehaviourSteps::Refresh(Behaviour* b) {
    const bool live = b->stepOrder_ != 0 && b->started_ && b->enabledState_;
    for (std::size_t step = 0; step < kBehaviourStepCount; ++step) {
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

void BehaviourSteps::Remove(Behaviour* b) {
    for (std::size_t step = 0; step < kBehaviourStepCount; ++step)
        if (b->listedSteps_ & Bit(step)) Erase(lists_[step], b);
    b->listedSteps_ = 0;
}

void BehaviourSteps::Insert(List& list, Behaviour* b) {
    auto& entries = list.entries;
    // behaviours start in registration order, so a join is nearly always an append
    if (entries.empty() || entries.back().order < b->stepOrder_) {
        entries.push_back({b->stepOrder_, b});
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), b->stepOrder_,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (it != entries.end() && it->order == b->stepOrder_) {
        it->behaviour = b;  // back into the hole it left
        --list.holes;
        return;
    }
    entries.insert(it, {b->stepOrder_, b});
    // a running walk finds its place again
    ++list.shifts;
}

void BehaviourSteps::Erase(List& list, Behaviour* b) {
    auto& entries = list.entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), b->stepOrder_,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (it == entries.end() || it->behaviour != b) return;
    it->behaviour = nullptr;
    ++list.holes;
}

std::size_t BehaviourSteps::IndexOf(const List& list, std::uint64_t order) {
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    return static_cast<std::size_t>(it - list.entries.begin());
}

bool BehaviourSteps::IsCurrent(BehaviourStep step, const Behaviour* behaviour) const {
    const List& list = lists_[static_cast<std::size_t>(step)];
    if (!list.walking) return false;
    const std::size_t i = IndexOf(list, list.current);
    return i < list.entries.size() && list.entries[i].behaviour == behaviour;
}

void BehaviourSteps::Compact() {
    for (List& list : lists_) {
        if (list.walking || list.holes == 0) continue;
        list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                          [](const Entry& e) { return e.behaviour == nullptr; }),
                           list.entries.end());
        list.holes = 0;
    }
}

void BehaviourSteps::Clear() {
    for (List& list : lists_) {
        for (const Entry& e : list.entries)
            if (e.behaviour) e.behaviour->listedSteps_ = 0;
        list.entries.clear();
        list.holes = 0;
    }
}

}  // namespace engine
