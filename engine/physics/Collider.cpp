/*
 * Ties a collider to the physics world: enabling attaches it, while disabling or destroying it
 * detaches it through its body. Setters store the value first and then mark that body dirty, if
 * there is one.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsBody.h"

namespace engine {

Collider::~Collider() {
    Leave();
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AttachCollider(*this);
}
void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}

void Collider::Leave() {
    // A null body_ means not attached, so the overlapping teardown callbacks may call this in any
    // state.
    if (body_) body_->world->DetachCollider(*this);
}

void Collider::ShapeChanged() {
    if (body_) body_->world->MarkDirty(*body_, true);
}

void Collider::set_isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::set_center(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void Collider::set_material(std::shared_ptr<PhysicMaterial> value) {
    material_ = std::move(value);
    ShapeChanged();
}

Bounds Collider::bounds() const {
    // Computed from the transform and not the body, so it also works while the collider is
    // detached.
    Transform* t = transform();
    return Geometry(t->lossyScale()).WorldBounds(t->position(), t->rotation());
}

Rigidbody* Collider::attachedRigidbody() const {
    // Without a body the hierarchy is searched instead; a collider with no object gets null.
    if (body_) return body_->rigidbody;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

}  // namespace engine
