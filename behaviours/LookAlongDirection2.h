#pragma once

#include "behaviours/BaseLookAlongDirection.h"

namespace arena {

/// Turns its object about z towards its direction of travel in the x-y plane: once the
/// measured velocity is at least MinVelocity, the target angle becomes the signed angle from
/// (0, 1) to the velocity's x and y; each physics step the rotation about z goes halfway to the
/// target the shorter way round (x and y rotations kept), until it is there.
class LookAlongDirection2 : public BaseLookAlongDirection {
public:
    const char* TypeName() const override { return "LookAlongDirection2"; }

    float _nextAngle = 0.0f;

    template <class V>
    void Reflect(V& v) {
        BaseLookAlongDirection::Reflect(v);
        v("_nextAngle", _nextAngle);
    }

protected:
    void UpdateVelocity() override;
};

}  // namespace arena
