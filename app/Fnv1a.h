#pragma once

#include <cstddef>
#include <cstdint>

namespace arena {

/// 64-bit FNV-1a over the bytes added so far, in order. Used where a run must be compared
/// byte for byte (record digests, match state hashes); the value is stable across builds.
class Fnv1a {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= bytes[i];
            h_ *= 1099511628211ull;
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace arena
