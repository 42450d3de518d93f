#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/LoopPhase.h"

namespace engine {

namespace detail {
inline std::atomic<size_t> nextServiceSlot{0};
/// A process-wide index per subsystem type, so that finding a subsystem is one array read (it
/// runs many times a frame) instead of hashing the type's name.
template <class T>
size_t ServiceSlot() {
    static const size_t slot = nextServiceSlot.fetch_add(1);
    return slot;
}
}  // namespace detail

/// The subsystems of one world (physics scene, tweens, input, screen state), created on first
/// use, and the per-frame hooks they run in. The World holds them, so a folder above object/
/// reaches its subsystem through World::Current() without knowing the Engine that composes the
/// world and runs the hooks.
class Subsystems {
public:
    using HookList = std::vector<std::pair<int, std::function<void()>>>;

    Subsystems() = default;
    ~Subsystems() { Shutdown(); }
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;

    /// The subsystem of type T, created now when it does not exist yet.
    template <class T>
    T& Service() {
        if (T* existing = FindService<T>()) return *existing;
        auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(holder.get());
        const size_t slot = detail::ServiceSlot<T>();
        if (slots_.size() <= slot) slots_.resize(slot + 1);
        slots_[slot] = holder;
        order_.push_back(std::move(holder));
        return *raw;
    }
    template <class T>
    T* FindService() {
        const size_t slot = detail::ServiceSlot<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot].get()) : nullptr;
    }

    /// Registers a hook run in `phase` of every frame (PhysicsStep: every fixed step), after the
    /// hooks of lower order and of the same order registered before. A hook registered while
    /// its phase runs first runs the next time.
    void AddHook(LoopPhase phase, int order, std::function<void()> hook);
    /// The list as it is now; it stays valid while the caller holds it, whatever is added.
    std::shared_ptr<const HookList> HookSnapshot(LoopPhase phase) const;

    /// Drops the hooks, then destroys the subsystems newest first.
    void Shutdown();

private:
    std::vector<std::shared_ptr<void>> slots_;  // by detail::ServiceSlot<T>(); empty where none
    std::vector<std::shared_ptr<void>> order_;
    // replaced, never changed in place, so a running phase keeps the list it started with
    std::array<std::shared_ptr<const HookList>, static_cast<size_t>(LoopPhase::AfterRender) + 1> hooks_;
};

}  // namespace engine
