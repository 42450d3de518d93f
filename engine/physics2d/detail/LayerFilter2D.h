#pragma once

// Engine-private: included by engine/physics2d .cpp files only, never by a public header.

#include <box2d/box2d.h>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics2d/detail/Body2D.h"

namespace engine::detail {

/// Decides which fixtures may meet from their bodies' layers and the layer matrix. Box2D's own
/// filter words have 16 bits, too few for 32 layers, so they are left at their defaults.
/// Box2D asks when a pair's boxes first overlap and again after b2Fixture::Refilter.
class LayerFilter2D : public b2ContactFilter {
public:
    explicit LayerFilter2D(const LayerCollisionMatrix& matrix) : matrix_(matrix) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Body2D* ba = Body2D::Of(a->GetBody());
        const Body2D* bb = Body2D::Of(b->GetBody());
        return ba && bb && matrix_.Collides(ba->layer, bb->layer);
    }

private:
    const LayerCollisionMatrix& matrix_;
};

}  // namespace engine::detail
