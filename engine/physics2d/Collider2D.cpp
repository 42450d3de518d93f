/*
 * Ties a collider to its 2D body for as long as it is enabled. A set body_ is the mark of
 * membership: without it, shape changes only alter the fields.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/Body2D.h"

namespace engine {

Collider2D::~Collider2D() {
    Leave();
}

void Collider2D::OnEnable() {
    PhysicsWorld2D::Get().AttachCollider(*this);
}
void Collider2D::OnDisable() {
    Leave();
}
void Collider2D::OnDestroy() {
    Leave();
}

void Collider2D::Leave() {
    // Disabling, destroying and the destructor may each come here; DetachCollider clears body_, so
    // later calls do nothing.
    if (body_) body_->world->DetachCollider(*this);
}

void Collider2D::ShapeChanged() {
    if (body_) body_->world->RebuildCollider(*this);
}

void Collider2D::set_isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider2D::set_offset(Vector2 value) {
    offset_ = value;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (body_) return body_->rigidbody;
    return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

}  // namespace engine
