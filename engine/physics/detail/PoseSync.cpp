#include "engine/physics/detail/PoseSync.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// a driven body sweeps whenever it moves at all: a target one step ahead may lie inside a wall
constexpr float kDriveSweepThreshold = 1e-3f;

}  // namespace

void Teleport(PhysicsBody& b, Vector3 position, Quaternion rotation, btCollisionWorld& world) {
    b.lastPosition = position;
    b.lastRotation = rotation;
    btTransform tr = BodyTransform(b, position, rotation);
    if (btRigidBody* rb = b.rigid()) {
        rb->setCenterOfMassTransform(tr);
        if (b.dynamic) rb->activate(true);
    } else {
        b.object->setWorldTransform(tr);
    }
    // a teleport is no motion: a kinematic body must not sweep dynamic ones along
    b.object->setInterpolationWorldTransform(tr);
    if (b.inWorld) world.updateSingleAabb(b.object.get());
}

void ApplyMoves(PhysicsBody& b, float dt) {
    btRigidBody* rb = b.rigid();
    if (b.hasMovePosition || b.hasMoveRotation) {
        Vector3 position;
        Quaternion rotation;
        ObjectPose(b, position, rotation);
        Quaternion targetRotation = b.hasMoveRotation ? b.moveRotation.normalized() : rotation;
        if (!b.dynamic) {
            // Bullet derives a kinematic body's velocity from this move, so it pushes what it meets
            Vector3 target = b.hasMovePosition ? b.movePosition : position;
            btTransform to = BodyTransform(b, target, targetRotation);
            if (b.outside) {
                // outside Bullet the move's velocity is derived here, as Bullet would
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(rb->getWorldTransform(), to, dt, linear,
                                                   angular);
                rb->setLinearVelocity(linear);
                rb->setAngularVelocity(angular);
                b.movedOutside = true;
            }
            rb->setWorldTransform(to);
            b.writeBack = true;
        } else {
            if (b.hasMoveRotation) {
                btTransform tr = BodyTransform(b, position, targetRotation);
                rb->setCenterOfMassTransform(tr);
            }
            btVector3 delta = ToBt(b.movePosition - position);
            if (b.hasMovePosition && delta.length2() > 0.0f && dt > 0.0f) {
                // driven as a velocity for this step, so the solver stops it at whatever it meets
                b.drive = delta / dt;
                b.driving = true;
                rb->setLinearVelocity(rb->getLinearVelocity() + b.drive / b.linearDampingFactor);
                rb->setCcdMotionThreshold(kDriveSweepThreshold);
            }
            rb->activate(true);
        }
        b.hasMovePosition = false;
        b.hasMoveRotation = false;
    } else if (b.outside && b.movedOutside) {
        // a step without a move leaves a kinematic body at rest
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        b.movedOutside = false;
    }
    b.velocityBefore = rb->getLinearVelocity();
}

void WriteBack(PhysicsBody& b) {
    btRigidBody* rb = b.rigid();
    if (!rb) return;
    if (b.driving) {
        // take the drive out again, without leaving a recoil where something stopped the body
        btVector3 v = rb->getLinearVelocity();
        btScalar speed = b.drive.length();
        btVector3 dir = b.drive / speed;
        btScalar along = std::clamp(v.dot(dir), btScalar(0), speed);
        rb->setLinearVelocity(v - dir * along);
        b.driving = false;
        bool continuous = b.rigidbody && b.rigidbody->collisionDetectionMode() !=
                                             CollisionDetectionMode::Discrete;
        rb->setCcdMotionThreshold(continuous ? b.ccdThreshold : 0.0f);
    }
    if ((b.dynamic && rb->isActive()) || b.writeBack) {
        Vector3 position;
        Quaternion rotation;
        ObjectPose(b, position, rotation);
        b.transform->SetPositionAndRotation(position, rotation);
        b.lastPosition = b.transform->position();
        b.lastRotation = b.transform->rotation();
        b.writeBack = false;
    }
}

}  // namespace engine::detail
