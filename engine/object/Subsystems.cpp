/*
 * Keeps the sorted hook list of each phase and tears subsystems down in reverse order of creation.
 */
#include "engine/object/Subsystems.h"

#include <algorithm>

namespace engine {

void Subsystems::AddHook(LoopPhase phase, int order, std::function<void()> hook) {
    auto& slot = hooks_.at(static_cast<size_t>(phase));
    // Editing a copy leaves snapshots already handed out untouched; the stable sort then keeps
    // equal orders in registration order.
    auto list = slot ? std::make_shared<HookList>(*slot) : std::make_shared<HookList>();
    list->emplace_back(order, std::move(hook));
    std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    slot = std::move(list);
}

std::shared_ptr<const Subsystems::HookList> Subsystems::HookSnapshot(LoopPhase phase) const {
    return hooks_.at(static_cast<size_t>(phase));
}

void Subsystems::Shutdown() {
    for (auto& list : hooks_) list.reset();
    // newest first: a later subsystem may use an earlier one while it ends
    while (!order_.empty()) {
        auto holder = order_.back();
        order_.pop_back();
        for (auto& slot : slots_)
            if (slot == holder) {
                // The slot is emptied before the subsystem is deleted, so a lookup from its
                // destructor finds null instead of a half-destroyed object.
                slot.reset();
                break;
            }
        holder.reset();
    }
}

}  // namespace engine
