#pragma once

// Engine-private: included by engine/physics .cpp files only, never by a public header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicMaterialCombine.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

namespace detail {

/// Where a collider's object sits relative to the body's object, composed from the local poses
/// in between (so the same local poses give the same bits wherever the body is).
struct PartPose {
    Vector3 position;                       ///< in the body object's unscaled local frame
    Quaternion rotation;
    Vector3 scale = Vector3::one();         ///< product of the local scales in between
};

/// The simulation side of one GameObject: its Rigidbody (if any), the colliders giving its shape,
/// and the Bullet object. Owned by PhysicsWorld; components point at it while they take part.
/// A body with a Rigidbody also holds the enabled colliders of the objects below it that have
/// no Rigidbody of their own nearer (compound children); a static body holds only the colliders
/// of its own object.
struct PhysicsBody {
    PhysicsWorld* world = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    uint64_t order = 0;  ///< the object's instance id: the deterministic order of contacts
    size_t index = 0;    ///< position in the world's body list

    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;       ///< enabled colliders of the body, in joining order
    std::vector<Collider*> shapeColliders;  ///< those in the shape, by compound child index
    std::vector<ColliderGeometry> shapeGeometry;  ///< by compound child index, as built
    std::vector<PartPose> partPoses;  ///< by compound child index: each collider's object
    bool hasChildParts = false;       ///< some shape collider sits on an object below this one

    std::unique_ptr<btCollisionObject> object;  ///< a btRigidBody when isRigid
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    Vector3
        shapeOffset;  ///< where the body frame sits in the object frame (a single shape's centre)

    // the pose and scale this side last wrote or took, to tell when a transform was moved by hand
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 lastScale;
    int layer = 0;
    uint32_t matrixVersion = 0;

    bool inWorld = false;
    bool outside = false;       ///< kept out of Bullet: a kinematic body that meets nothing
    bool movedOutside = false;  ///< an outside body was moved by a Move call in the last step
    bool dirty = false;  ///< listed in the world's dirty list, waiting for Rebuild
    bool shapeDirty = true;
    bool isRigid = false;
    bool dynamic = false;   ///< a non-kinematic Rigidbody
    bool trigger = false;   ///< every collider of the shape is a trigger
    bool collides = false;  ///< has a shape and takes part in contacts and queries

    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    float linearDampingFactor = 1.0f;  ///< velocity kept after Bullet's damping over one step
    float ccdThreshold = 0.0f;         ///< motion per step beyond which a sweep guards the body

    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    bool writeBack = false;  ///< a kinematic body moved by the physics side this step
    Vector3 movePosition;
    Quaternion moveRotation;
    bool driving = false;  ///< a dynamic body driven towards its MovePosition target this step
    btVector3 drive{0, 0, 0};
    btVector3 velocityBefore{0, 0, 0};

    btRigidBody* rigid() const {
        return isRigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    static PhysicsBody* Of(const btCollisionObject* o) {
        return static_cast<PhysicsBody*>(o->getUserPointer());
    }
};

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// The body frame of an object pose: the shape offset turns with the object.
inline btTransform BodyTransform(const PhysicsBody& b, Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position + rotation * b.shapeOffset));
}

/// The object pose (origin and rotation) of the body's current frame.
inline void ObjectPose(const PhysicsBody& b, Vector3& position, Quaternion& rotation) {
    const btTransform& t = b.object->getWorldTransform();
    rotation = FromBt(t.getRotation());
    position = FromBt(t.getOrigin()) - rotation * b.shapeOffset;
}

/// Exact comparison: a transform moved by hand differs in at least one bit.
inline bool SameBits(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameBits(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace detail
}  // namespace engine
