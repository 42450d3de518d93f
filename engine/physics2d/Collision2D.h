#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// A 2D contact begin as one side sees it: every pointer describes the OTHER party and is valid
/// for the duration of the OnCollisionEnter2D call only.
struct Collision2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  ///< null when the other party has no Rigidbody2D
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector2 contactPoint;      ///< world point where the pair first touched
    Vector2 relativeVelocity;  ///< the other party's velocity minus this body's, before the step
};

}  // namespace engine
