/*
 * Keeps one 32-bit row per layer, in which bit b of row a says whether the pair collides. Set
 * writes both rows, so lookups agree in either order.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <cstddef>

namespace engine {

namespace {
// Also guards the shifts below, which are undefined for counts outside 0..31.
bool Valid(int layer) {
    return layer >= 0 && layer < LayerCollisionMatrix::kLayerCount;
}
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    rows_.fill(0xFFFFFFFFu);
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (rows_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    auto& ra = rows_[static_cast<std::size_t>(a)];
    auto& rb = rows_[static_cast<std::size_t>(b)];
    if (collide) {
        // For layers 1 and 3 this sets bit 3 of row 1 and bit 1 of row 3.
        ra |= 1u << b;
        rb |= 1u << a;
    } else {
        ra &= ~(1u << b);
        rb &= ~(1u << a);
    }
}

uint32_t LayerCollisionMatrix::Row(int layer) const {
    return Valid(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u;
}

}  // namespace engine
