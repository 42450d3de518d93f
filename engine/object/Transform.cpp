/*
 * Maintains the transform tree and converts between local and world poses. The local position,
 * rotation and scale are what is stored; the world matrix, its inverse and the world rotation are
 * computed on demand through the parents and then cached. World setters convert their argument
 * into the parent's space, write the local value and call Moved(), which marks the subtree stale.
 * Reparenting and sibling moves edit the parent's child list or, for a root, the scene's root
 * list.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/object/Scene.h"

namespace engine {

namespace {

// Divides per axis and gives 0 for a zero divisor, so a flattened parent never puts infinity or
// NaN from a division by zero into a pose.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this object, so a transform counts as a child of itself; SetParent relies
    // on that.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->gameObject()->name() == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    const auto& roots = gameObject()->scene()->roots_;
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The clamp uses the size after removal: in a list of four, index 9 becomes 3, the last
        // place, and a negative index becomes 0.
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(gameObject()->scene()->roots_, gameObject());
}

// Leaves the object in neither a child list nor a root list, so the caller must link it again or
// delete it.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
        Moved();
    } else if (Scene* scene = gameObject()->scene_) {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), gameObject()), roots.end());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make the upward walks, such as root(), loop forever. The test also refuses the
    // object itself as its parent.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make '" + gameObject()->name() + "' a child of its own descendant '" +
                   newParent->gameObject()->name() + "'");
        return;
    }
    // The world pose and scene are read before detaching, since afterwards the getters would no
    // longer go through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* scene = gameObject()->scene();
    DetachFromParent();
    parent_ = newParent;
    Moved();
    ++hierarchyVersion_;
    if (newParent) {
        newParent->children_.push_back(this);
    } else {
        gameObject()->scene_ = scene;
        scene->roots_.push_back(gameObject());
    }
    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        // A world scale of 6 under a parent scale of 2 gives a local 3. The field is written
        // directly, so Moved() must follow.
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
        Moved();
    }
    // Comes last so that any steps it runs see the new parent and the final pose.
    gameObject()->RefreshActivation();
}

void Transform::Invalidate() {
    worldValid_ = false;
    inverseValid_ = false;
    for (Transform* c : children_)
        if (c->worldValid_) c->Invalidate();
}

const Matrix4x4& Transform::WorldMatrix() const {
    if (!worldValid_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->WorldMatrix() * local;
            // Rotation is multiplied up separately rather than taken from the matrix, where scale
            // is mixed in; normalizing limits rounding drift down deep trees.
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        worldValid_ = true;
        inverseValid_ = false;
    }
    return world_;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
    const Matrix4x4& world = WorldMatrix();
    if (!inverseValid_) {
        inverseWorld_ = world.inverse();
        inverseValid_ = true;
    }
    return inverseWorld_;
}

// Points go through the full matrix chain: with a rotated child of a non-uniformly scaled
// parent the per-axis lossy scale is not the map the parents really apply.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->WorldMatrix().MultiplyPoint3x4(localPosition_);
}

void Transform::set_position(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Called for its side effect: it refreshes worldRotation_ when the cache is stale.
    WorldMatrix();
    return worldRotation_;
}

void Transform::set_rotation(Quaternion world) {
    // Removes the parent's turn: with the parent at 90 degrees and a target of 120 about the same
    // axis, the local rotation becomes 30.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world.normalized();
    Moved();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    set_position(p);
    set_rotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return WorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // a flattened (zero-scale) axis has no inverse; the matrix inverse reads as zero then, so
    // fall back to dividing per axis, which maps that axis to 0
    const Matrix4x4& inverse = InverseWorldMatrix();
    if (inverse(3, 3) != 0.0f) return inverse.MultiplyPoint3x4(world);
    // Undoes translation, then rotation, then scale, the reverse of the order in which a pose
    // applies them.
    return SafeDivide(Quaternion::Inverse(rotation()) * (world - position()), lossyScale());
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        localRotation_ = (localRotation_ * q).normalized();
        Moved();
    } else
        set_rotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        set_position(position() + TransformDirection(delta));
    else
        set_position(position() + delta);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target at the object's own position gives no direction to face, so the rotation is kept.
    if (dir == Vector3::zero()) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
