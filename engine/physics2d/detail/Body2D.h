#pragma once

// Engine-private: included by engine/physics2d .cpp files only, never by a public header.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Handle.h"

namespace engine {

class Collider2D;
class PhysicsWorld2D;
class GameObject;
class Rigidbody2D;
class Transform;

namespace detail {

/// One object's body in the 2D simulation: its Box2D body, the Rigidbody2D that configures it
/// (null for a static body of colliders alone) and the colliders that make its shape.
struct Body2D {
    PhysicsWorld2D* world = nullptr;
    b2Body* body = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    uint64_t order = 0;  // the object's instance id: contacts are told in this order
    int layer = 0;
    uint32_t matrixVersion = 0;
    // the pose last given to or taken from the transform, to notice a move by hand
    Vector3 lastPosition;
    Quaternion lastRotation;
    float lastAngle = 0.0f;  // radians about z, as the body had it
    Vector2 lastScale{1.0f, 1.0f};

    static Body2D* Of(const b2Body* b) {
        return reinterpret_cast<Body2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
    }
};

inline b2Vec2 ToB2(Vector2 v) {
    return b2Vec2(v.x, v.y);
}
inline Vector2 FromB2(const b2Vec2& v) {
    return Vector2(v.x, v.y);
}

inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace detail
}  // namespace engine
