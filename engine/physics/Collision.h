#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A contact begin as one side sees it: every pointer describes the OTHER party and is valid for
/// the duration of the OnCollisionEnter call only.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null when the other party is a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 contactPoint;      ///< world point of the deepest contact
    Vector3 relativeVelocity;  ///< the other party's velocity minus this body's, before the step
};

}  // namespace engine
