/*
 * Keeps one process-wide state of four 32-bit words and derives every integer, float and point
 * from the same step function. Each draw therefore moves the one shared sequence, and putting back
 * a saved state replays what followed it. Integer ranges and the point functions may reject draws
 * and try again, so the number of steps a call takes is not fixed.
 */
#include "engine/platform/Random.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace engine {

namespace {

// Each word is computed from the one before it. Seed 0 gives 0, 1, 1812433254 and so on: a zero
// word is followed by 1, so no seed can produce the all-zero state.
Random::State Seeded(std::uint32_t seed) {
    Random::State state;
    state.s0 = seed;
    state.s1 = state.s0 * 1812433253u + 1u;
    state.s2 = state.s1 * 1812433253u + 1u;
    state.s3 = state.s2 * 1812433253u + 1u;
    return state;
}

Random::State& Current() {
    static Random::State state = [] {
        auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
        // Folds the upper half of the tick count into the lower, so both influence the 32-bit
        // seed.
        return Seeded(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
    }();
    return state;
}

std::uint32_t Next() {
    Random::State& s = Current();
    // Mixes the oldest word into the newest while the others move down one place; after four draws
    // the whole state has been replaced.
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

}  // namespace

void Random::InitState(int seed) {
    Current() = Seeded(static_cast<std::uint32_t>(seed));
}

Random::State Random::GetState() {
    return Current();
}

void Random::SetState(State state) {
    if (state == State{}) throw std::invalid_argument("Random::SetState: the all-zero state");
    Current() = state;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracting in 64 bits avoids int overflow: the full range from INT_MIN to INT_MAX gives
    // 4294967295, which still fits 32 bits.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // multiply-shift with rejection of the short last interval: unbiased for every span
    std::uint64_t product = static_cast<std::uint64_t>(Next()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span, the count of low halves to reject. For span 6 it is 4: the draw
        // 0x80000000 gives a product with high half 3 and low half 0, and 0 < 4 forces another
        // draw. For a power of two it is 0 and nothing is rejected. The outer test avoids this
        // division for most small spans.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float Random::value() {
    // 24 bits are exact in a float, and k / (2^24 - 1) gives exactly 0 and exactly 1 at the ends
    return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    if (t >= 1.0f) return maxInclusive;
    // the weighted form cannot overflow for finite bounds, unlike min + (max - min) * t
    float result = minInclusive * (1.0f - t) + maxInclusive * t;
    // Rounding could carry the sum slightly past a bound. The limits are sorted because clamp
    // needs them in order, which also lets callers pass the bounds swapped.
    return std::clamp(result, std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float z = Range(-1.0f, 1.0f);
        // Points in the cube but outside the ball are thrown away, which keeps the density even.
        // About 52% pass, so a call averages nearly two rounds of three draws.
        if (x * x + y * y + z * z <= 1.0f) return Vector3(x, y, z);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        // The same rejection in a square, where about 79% of the points pass.
        if (x * x + y * y <= 1.0f) return Vector2(x, y);
    }
}

}  // namespace engine
