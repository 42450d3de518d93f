#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// 64-bit FNV-1a over the bytes added so far, in order. Used where bytes must be compared or keyed
/// without keeping them (match records and state hashes, saved GL programs); the value is stable
/// across builds and machines.
class Fnv1a {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= bytes[i];
            h_ *= 1099511628211ull;
        }
    }
    /// A number as its eight bytes, least significant first (the same on every machine).
    void AddU64(uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Add(b, sizeof b);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace engine
