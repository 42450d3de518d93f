/*
 * Stores an axis-aligned box as centre and half-size and derives its corners whenever they are
 * needed; growth goes through the corners, and SetMinMax turns them back.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// Axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    // A default box is the single point at the origin, so growing one takes the origin in.
    constexpr Bounds() = default;
    /// `size` is the full edge lengths.
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        // Corners 2 and 6 on an axis give extents 2 and center 4.
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    /// Grows the box to contain `point`.
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
        // Boxes that only touch on a face count as intersecting.
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace engine
