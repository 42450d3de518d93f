/*
 * Turns a 2D body's speed into a stretch and squeeze of the local scale, sized from the scale
 * Start captures.
 */
#include "behaviours/ScaleByVelocity.h"

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"

namespace arena {

using namespace engine;

void ScaleByVelocity::Start() {
    const Vector3 scale = transform()->localScale();
    startScale = Vector2(scale.x, scale.y);
}

Vector3 ScaleByVelocity::ScaleAt(float speed) const {
    const float stretch = bias + speed * strength;
    // With startScale (3, 4), bias 1, strength 1 and speed 1, stretch is 2 and squeeze 5 / 2 =
    // 2.5.
    const float squeeze = startScale.magnitude() / stretch;
    return axis == Axis::Y ? Vector3(squeeze, stretch, 1.0f) : Vector3(stretch, squeeze, 1.0f);
}

void ScaleByVelocity::Update() {
    const Rigidbody2D* body = rigidbody.get();
    if (!body) return;
    const float speed = body->speed();
    // A body that stops keeps its last moving scale, not startScale.
    if (Mathf::Approximately(speed, 0.0f)) return;
    if (bias + speed * strength == 0.0f) return;
    transform()->set_localScale(ScaleAt(speed));
}

}  // namespace arena
