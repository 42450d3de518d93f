#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale relative to the parent, and the ordered list of children.
/// Every GameObject has exactly one, created with it.
///
/// The world matrix, its inverse and the world rotation are kept once computed, until this
/// transform's local pose or parent, or that of an object above, changes: a read gives the same
/// bits as computing it afresh, and a change marks the objects below stale (stopping where they
/// already are). Main-thread only, like the rest of the hierarchy.
class Transform : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    Transform* parent() const { return parent_; }
    /// Reparents; with `worldPositionStays` the world pose is kept, otherwise the local pose.
    /// Null makes the object a root of its scene. Appends to the new parent's children.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Direct child with the given name, or null.
    Transform* Find(const std::string& childName) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    /// Grows by one whenever any object anywhere gets a new parent (process-wide), so that a
    /// system caching something about the hierarchy (physics: which body a child collider
    /// belongs to) knows when to look again without walking the tree every frame.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(Vector3 v) {
        localPosition_ = v;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void set_localScale(Vector3 v) {
        localScale_ = v;
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Moved();
    }

    Vector3 position() const;
    void set_position(Vector3 world);
    Quaternion rotation() const;
    void set_rotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
    Matrix4x4 worldToLocalMatrix() const { return InverseWorldMatrix(); }

    /// Rotates by Euler degrees in the object's own frame (Self) or about world axes (World).
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    /// After a change of the local pose or the parent: this object and those below are stale.
    void Moved() {
        if (worldValid_) Invalidate();
    }
    void Invalidate();
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& InverseWorldMatrix() const;

    static inline uint64_t hierarchyVersion_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    // the world pose as last computed; valid here implies valid at every object above
    mutable Matrix4x4 world_;
    mutable Matrix4x4 inverseWorld_;
    mutable Quaternion worldRotation_;
    mutable bool worldValid_ = false;
    mutable bool inverseValid_ = false;
};

}  // namespace engine
