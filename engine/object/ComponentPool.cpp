/*
 * Serves component memory from size classes: first the last freed block, then unused bytes of the
 * class's newest slab, then a new slab. Free finds the class from the size again, so a different
 * size could put the block on the wrong list.
 */
#include "engine/object/ComponentPool.h"

#include <new>

namespace engine {

namespace {

// 40 becomes 48. Zero becomes 16, as a stride of 0 would have no class index.
std::size_t Rounded(std::size_t size) {
    if (size == 0) size = 1;
    return (size + ComponentPool::kGranule - 1) / ComponentPool::kGranule * ComponentPool::kGranule;
}

}  // namespace

ComponentPool::~ComponentPool() {
    for (void* slab : slabs_) ::operator delete(slab, std::align_val_t{kSlabAlignment});
}

void* ComponentPool::Allocate(std::size_t size) {
    const std::size_t stride = Rounded(size);
    if (stride > kLargest) return ::operator new(size);
    std::lock_guard<std::mutex> lock(mutex_);
    SizeClass& sc = classes_[stride / kGranule - 1];
    if (sc.free) {
        FreeBlock* block = sc.free;
        sc.free = block->next;
        return block;
    }
    // A new class has two null pointers, so its first request takes a slab. At stride 48 a slab
    // gives 341 blocks and its last 16 bytes stay unused.
    if (static_cast<std::size_t>(sc.end - sc.bump) < stride) {
        slabs_.reserve(slabs_.size() + 1);  // so the push below cannot fail with the slab taken
        char* slab = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kSlabAlignment}));
        slabs_.push_back(slab);
        sc.bump = slab;
        sc.end = slab + kSlabBytes;
    }
    void* block = sc.bump;
    sc.bump += stride;
    return block;
}

void ComponentPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t stride = Rounded(size);
    if (stride > kLargest) {
        ::operator delete(block);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    SizeClass& sc = classes_[stride / kGranule - 1];
    // The link lives in the freed block itself; even the smallest, 16 bytes, has room.
    sc.free = new (block) FreeBlock{sc.free};
}

std::size_t ComponentPool::SlabCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slabs_.size();
}

ComponentPool& ComponentPool::Shared() {
    static ComponentPool* pool = new ComponentPool();
    return *pool;
}

}  // namespace engine
