#pragma once

#include "behaviours/BaseLookAlongDirection.h"

namespace arena {

/// Points its object's forward direction along its measured velocity in each physics step
/// whose velocity is at least MinVelocity (slower steps leave it facing as it was).
class LookAlongDirection3 : public BaseLookAlongDirection {
public:
    const char* TypeName() const override { return "LookAlongDirection3"; }

    template <class V>
    void Reflect(V& v) {
        BaseLookAlongDirection::Reflect(v);
    }

protected:
    void UpdateVelocity() override;
};

}  // namespace arena
