/*
 * Hands the field's x and y to the 2D body once; z is dropped.
 */
#include "behaviours/CenterOfMassHelper2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace arena {

void CenterOfMassHelper2D::Start() {
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->set_centerOfMass(engine::Vector2(CenterOfMass.x, CenterOfMass.y));
}

}  // namespace arena
