#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

/// Memory for components, packed by size in the order they are made. The frame walk calls one
/// behaviour after another in creation order; from the ordinary heap each sits between its
/// object, transform and their bookkeeping, so every call reaches a new, distant cache line.
/// Here components of one size class sit side by side in 64-byte aligned slabs, so a walk over
/// behaviours of one type streams through memory.
///
/// Sizes are rounded up to 16 bytes; a class holds one rounded size. Anything larger than
/// kLargest comes from the ordinary heap. A freed block is reused by the next component of its
/// class (last freed first); slabs are kept for reuse for the life of the process, not given
/// back. Safe to use from any thread.
class ComponentPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 512;
    static constexpr std::size_t kSlabBytes = 16 * 1024;
    static constexpr std::size_t kSlabAlignment = 64;

    ComponentPool() = default;
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    /// At least `size` bytes, aligned to 16. Throws std::bad_alloc like operator new.
    void* Allocate(std::size_t size);
    /// Gives back a block from Allocate with the same `size`.
    void Free(void* block, std::size_t size) noexcept;

    /// Slabs taken from the heap so far (tests).
    std::size_t SlabCount() const;

    /// The pool every component comes from. Never destroyed, so components that outlive static
    /// destruction still free into it safely.
    static ComponentPool& Shared();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr;
        char* bump = nullptr;  // next unused byte of the newest slab
        char* end = nullptr;
    };
    static constexpr std::size_t kClassCount = kLargest / kGranule;

    mutable std::mutex mutex_;
    SizeClass classes_[kClassCount];
    std::vector<void*> slabs_;
};

}  // namespace engine
