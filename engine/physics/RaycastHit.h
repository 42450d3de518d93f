#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// One hit of a ray or sphere cast. Pointers are valid until objects are next destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;          ///< world hit point; zero for a sphere that overlaps at its start
    Vector3 normal;         ///< surface normal; the reverse cast direction for a start overlap
    float distance = 0.0f;  ///< along the cast; 0 for a start overlap
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

}  // namespace engine
