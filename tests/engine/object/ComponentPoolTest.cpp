/*
 * Exercises ComponentPool, which rounds each small request up to a size class and carves blocks of
 * one class from shared slabs. The tests look at raw addresses to check spacing, alignment and
 * reuse, then fill many blocks with byte patterns to detect overlap. Free takes the size as well
 * as the pointer, and the size must fall in the class the block was allocated from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/object/ComponentPool.h"

namespace engine::test {
namespace {

// Distances and remainders are taken on integers because subtracting pointers to separate blocks
// is undefined in C++.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ComponentPool, BlocksOfOneSizeLieSideBySideInOrderAndSizesKeepApart) {
    ComponentPool pool;
    // 72 and 80 share the 80-byte class; 100 is the 112-byte class, made in between
    std::vector<void*> small;
    std::vector<void*> large;
    for (int i = 0; i < 10; ++i) {
        // Even rounds ask for 80 bytes and odd ones for 72, so a steady step of 80 shows that both
        // come from one run of blocks. The large request in between must not leave a gap in that
        // run.
        small.push_back(pool.Allocate(i % 2 ? 72 : 80));
        large.push_back(pool.Allocate(100));
    }
    EXPECT_EQ(Address(small[0]) % ComponentPool::kSlabAlignment, 0u);
    EXPECT_EQ(Address(large[0]) % ComponentPool::kSlabAlignment, 0u);
    for (std::size_t i = 1; i < small.size(); ++i) {
        EXPECT_EQ(Address(small[i]) - Address(small[i - 1]), 80u) << i;
        EXPECT_EQ(Address(large[i]) - Address(large[i - 1]), 112u) << i;
    }
    EXPECT_EQ(pool.SlabCount(), 2u);
    for (void* p : small) pool.Free(p, 80);
    for (void* p : large) pool.Free(p, 100);
}

TEST(ComponentPool, AFreedBlockServesTheNextOfItsClassOnly) {
    ComponentPool pool;
    void* a = pool.Allocate(64);
    void* b = pool.Allocate(64);
    pool.Free(a, 64);
    void* other = pool.Allocate(128);
    EXPECT_NE(other, a);
    void* again = pool.Allocate(60);  // rounds to the same class
    EXPECT_EQ(again, a);
    // Block b is still held and a has been handed out again, so this request needs a third block.
    EXPECT_NE(pool.Allocate(64), b);
}

TEST(ComponentPool, ManyBlocksAcrossSlabsNeverOverlap) {
    ComponentPool pool;
    // kLargest and kLargest + 1 test both sides of the limit.
    const std::size_t sizes[] = {56, 200, ComponentPool::kLargest, ComponentPool::kLargest + 1, 4000};
    struct Made {
        unsigned char* p;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Made> made;
    for (int round = 0; round < 300; ++round)
        for (std::size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(pool.Allocate(size));
            ASSERT_EQ(Address(p) % ComponentPool::kGranule, 0u);
            // The first block gets 1, the second 8, and so on modulo 256. As 7 is odd, a value
            // returns only after 256 blocks, so blocks made near each other differ and an overlap
            // shows.
            const auto fill = static_cast<unsigned char>(made.size() * 7 + 1);
            std::memset(p, fill, size);
            made.push_back({p, size, fill});
        }
    // free every third and take as many again, so reused and fresh blocks mix
    for (std::size_t i = 0; i < made.size(); i += 3) pool.Free(made[i].p, made[i].size);
    for (std::size_t i = 0; i < made.size(); i += 3) {
        made[i].p = static_cast<unsigned char*>(pool.Allocate(made[i].size));
        // A reused block may have belonged to another entry, so it is written again with the
        // pattern this entry is checked against.
        std::memset(made[i].p, made[i].fill, made[i].size);
    }
    EXPECT_GT(pool.SlabCount(), 10u);
    for (const Made& m : made)
        ASSERT_TRUE(std::all_of(m.p, m.p + m.size, [&](unsigned char c) { return c == m.fill; }))
            << m.size << "-byte block written over";
    for (const Made& m : made) pool.Free(m.p, m.size);
}

}  // namespace
}  // namespace engine::test
