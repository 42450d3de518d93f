/*
 * Collects clamping, interpolation and angle helpers as static functions without state. The angle
 * functions build on Repeat, and the clamped ones on std::clamp, which needs min not above max.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// Float helpers shared by the math types; angles are in degrees unless a name says otherwise.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Epsilon = 1.401298e-45f;

    static float Clamp(float value, float min, float max) { return std::clamp(value, min, max); }
    static float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Shortest difference between two angles, in -180..180.
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the result is 340, which becomes
        // -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    /// Interpolates between two angles along the shorter way round.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float Repeat(float t, float length) {
        // floor rounds down, so -30 with length 360 gives 330; the clamp catches rounding that
        // lands just outside the range.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value: about 1 at a million, and almost nothing near
        // zero.
        return std::fabs(b - a) <
               std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
};

}  // namespace engine
