#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Which pairs of the 32 layers collide; symmetric. A body on layer L gets the broadphase group
/// 1 << L and the mask Row(L), so two bodies meet exactly when their layers' pair collides.
class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    /// Every pair collides.
    LayerCollisionMatrix();

    /// False for layers outside 0..31.
    bool Collides(int a, int b) const;
    /// Ignored for layers outside 0..31.
    void Set(int a, int b, bool collide);
    /// Bit mask of the layers that collide with `layer` (0 outside 0..31).
    uint32_t Row(int layer) const;

private:
    std::array<uint32_t, kLayerCount> rows_;
};

}  // namespace engine
