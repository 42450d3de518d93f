/*
 * Describes a rectangle by one corner and its size and answers containment and overlap queries;
 * the far edges are computed on demand.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// Axis-aligned rectangle given by its minimum corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Minimum edges inclusive, maximum edges exclusive.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict comparisons: rectangles that share only an edge do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    // Compares the floats exactly, unlike the approximate equality of Vector2.
    bool operator==(const Rect& o) const = default;
};

}  // namespace engine
