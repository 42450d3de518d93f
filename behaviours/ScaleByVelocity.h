#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics/FieldRule.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace arena {

/// Stretches its object along one axis with the speed of a 2D body and squeezes it across, so
/// a moving blob looks pulled out. When first active it remembers the x and y of the local scale
/// as `startScale`; every frame with a body whose speed is not approximately 0: stretch =
/// `bias` + speed × `strength`, squeeze = |startScale| / stretch, and the local scale becomes
/// (squeeze, stretch, 1) on axis Y or (stretch, squeeze, 1) on axis X. A stretch of 0 (a bias
/// cancelled by the speed) would divide by zero, so such a frame changes nothing either.
class ScaleByVelocity : public engine::Behaviour {
public:
    enum class Axis { X = 0, Y = 1 };

    const char* TypeName() const override { return "ScaleByVelocity"; }

    float bias = 1.0f;
    float strength = 1.0f;
    Axis axis = Axis::Y;
    engine::Handle<engine::Rigidbody2D> rigidbody;
    engine::Vector2 startScale;

    /// The local scale for a body moving at `speed`, from the fields above.
    engine::Vector3 ScaleAt(float speed) const;

    template <class V>
    void Reflect(V& v) {
        v("bias", bias);
        v("strength", strength);
        v("axis", axis);
        v("rigidbody", rigidbody);
        v("startScale", startScale);
        engine::FieldRule::Require(v, axis == Axis::X || axis == Axis::Y, "axis", "axis must be 0 (X) or 1 (Y)");
    }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace arena
