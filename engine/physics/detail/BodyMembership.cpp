/*
 * Sorts colliders into physics bodies and keeps that sorting right as components come and go or
 * objects are reparented. HomeFor picks a collider's body from the hierarchy, Move transfers the
 * collider, and the bodies touched wait in dirty_ until Flush or FlushAll hands them to
 * PhysicsWorld::Rebuild. bodies_ owns the bodies, while dirty_, rigidOwners_, left_ and the
 * components' body_ are plain pointers to them, so a body may be freed only when none of these
 * will be followed again.
 */
#include "engine/physics/detail/BodyMembership.h"

#include <algorithm>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyShape.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/platform/Log.h"

namespace engine::detail {

BodyMembership::BodyMembership(PhysicsWorld& world) : world_(world) {}

// Defined here because destroying the unique_ptrs needs the full PhysicsBody type, which the
// header only declares.
BodyMembership::~BodyMembership() = default;

// Clears the components' back pointers before the bodies are freed; a later detach call then finds
// body_ null and returns at once.
void BodyMembership::DetachAll() {
    for (auto& b : bodies_) {
        world_.RemoveFromWorld(*b);
        if (b->rigidbody) b->rigidbody->body_ = nullptr;
        for (Collider* c : b->colliders) c->body_ = nullptr;
    }
    bodies_.clear();
    rigidOwners_.clear();
    dirty_.clear();
}

PhysicsBody& BodyMembership::BodyFor(GameObject* go) {
    // the body this object owns: its Rigidbody's, or the static one of its own colliders
    if (auto it = rigidOwners_.find(go); it != rigidOwners_.end()) return *it->second;
    // Colliders of one object share its static body. One that sits in an ancestor's body fails the
    // gameObject test, so a new body is made.
    for (const auto& c : go->components())
        if (auto* k = dynamic_cast<Collider*>(c.get()); k && k->body_ && k->body_->gameObject == go)
            return *k->body_;
    auto body = std::make_unique<PhysicsBody>();
    body->world = &world_;
    body->gameObject = go;
    body->transform = go->transform();
    body->order = go->GetInstanceID();
    body->index = bodies_.size();
    bodies_.push_back(std::move(body));
    return *bodies_.back();
}

PhysicsBody& BodyMembership::HomeFor(Collider& collider) {
    for (Transform* t = collider.transform(); t; t = t->parent())
        if (auto it = rigidOwners_.find(t->gameObject()); it != rigidOwners_.end())
            return *it->second;
    return BodyFor(collider.gameObject());
}

void BodyMembership::Move(Collider& collider, PhysicsBody& to) {
    PhysicsBody* from = collider.body_;
    if (from == &to) return;
    if (from) {
        from->colliders.erase(
            std::remove(from->colliders.begin(), from->colliders.end(), &collider),
            from->colliders.end());
        // The slot is nulled, not erased, so the later entries keep their positions until the
        // rebuild.
        std::replace(from->shapeColliders.begin(), from->shapeColliders.end(), &collider,
                     static_cast<Collider*>(nullptr));
        // The body left may now be empty but is not freed here, as callers still hold pointers to
        // it.
        MarkDirty(*from, true);
    }
    to.colliders.push_back(&collider);
    collider.body_ = &to;
    MarkDirty(to, true);
}

void BodyMembership::RemoveEmpty(std::vector<PhysicsBody*>& bodies) {
    // each body once, in the order they were left rather than by address: a removal reorders
    // the body list the step walks, which must not depend on where the heap put the bodies
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody* b = bodies[i];
        // Looks for the same pointer among the earlier entries. With A, B, A the third is skipped
        // without being dereferenced, which matters because the first pass may have freed A.
        if (std::find(bodies.begin(), bodies.begin() + static_cast<std::ptrdiff_t>(i), b) ==
            bodies.begin() + static_cast<std::ptrdiff_t>(i))
            RemoveIfEmpty(*b);
    }
    bodies.clear();
}

void BodyMembership::Adopt(PhysicsBody& body) {
    left_.clear();
    // the body's own object, then depth first below it, not into subtrees that have a body of
    // their own
    std::vector<Transform*> stack{body.transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // The starting object is exempt because AttachRigidbody has already entered it in
        // rigidOwners_.
        if (t != body.transform && rigidOwners_.count(go)) continue;
        for (const auto& c : go->components())
            if (auto* k = dynamic_cast<Collider*>(c.get()); k && k->body_ && k->body_ != &body) {
                left_.push_back(k->body_);
                Move(*k, body);
            }
        // Pushed in reverse so that the first child is popped first, which keeps left_ in
        // hierarchy order.
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
    RemoveEmpty(left_);
}

void BodyMembership::Rehome(PhysicsBody& body) {
    // Works on a copy, since Move erases from body.colliders during the loop.
    moving_.assign(body.colliders.begin(), body.colliders.end());
    for (Collider* c : moving_) Move(*c, HomeFor(*c));
    moving_.clear();
}

void BodyMembership::Refresh() {
    uint64_t version = Transform::hierarchyVersion();
    if (version == seenHierarchy_) return;
    seenHierarchy_ = version;
    moving_.clear();
    // Gathers all colliders first, because the moves below edit the bodies' lists and HomeFor may
    // append to bodies_.
    for (const auto& b : bodies_) moving_.insert(moving_.end(), b->colliders.begin(), b->colliders.end());
    left_.clear();
    for (Collider* c : moving_) {
        PhysicsBody* from = c->body_;
        PhysicsBody& to = HomeFor(*c);
        if (&to == from) continue;
        left_.push_back(from);
        Move(*c, to);
    }
    moving_.clear();
    // a compound whose children moved within its own subtree takes their new poses
    for (const auto& b : bodies_)
        if (b->hasChildParts && PartsMoved(*b)) MarkDirty(*b, true);
    RemoveEmpty(left_);
}

// Turns the object's static body into the Rigidbody's, or makes a new one, then takes in the
// colliders below. A refused second Rigidbody keeps a null body_.
void BodyMembership::AttachRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.body_) return;
    GameObject* go = rigidbody.gameObject();
    if (rigidOwners_.count(go)) {
        Log::Warning("'" + rigidbody.name() +
                     "' has more than one Rigidbody; only the first one moves it");
        return;
    }
    // the object's own colliders may sit in an ancestor's body: BodyFor gives the one it owns
    PhysicsBody& b = BodyFor(go);
    b.rigidbody = &rigidbody;
    rigidbody.body_ = &b;
    rigidOwners_[go] = &b;
    MarkDirty(b, false);
    Adopt(b);
}

void BodyMembership::DetachRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* b = rigidbody.body_;
    if (!b) return;
    rigidbody.body_ = nullptr;
    rigidbody.velocity_ = Vector3::zero();
    rigidbody.angularVelocity_ = Vector3::zero();
    // Must come before Rehome, or HomeFor would still find this body and no collider would leave
    // it.
    rigidOwners_.erase(b->gameObject);
    b->rigidbody = nullptr;
    b->hasMovePosition = b->hasMoveRotation = b->writeBack = b->driving = false;
    MarkDirty(*b, false);
    // children go to the next Rigidbody up, or become static bodies of their own objects
    Rehome(*b);
    // Colliders on the object itself stay in this body, now static, if no Rigidbody sits above;
    // otherwise it is empty and goes.
    RemoveIfEmpty(*b);
}

void BodyMembership::AttachCollider(Collider& collider) {
    if (collider.body_) return;
    PhysicsBody& b = HomeFor(collider);
    b.colliders.push_back(&collider);
    collider.body_ = &b;
    MarkDirty(b, true);
}

void BodyMembership::DetachCollider(Collider& collider) {
    PhysicsBody* b = collider.body_;
    if (!b) return;
    collider.body_ = nullptr;
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), &collider),
                       b->colliders.end());
    // the shape keeps its child slots until the rebuild; nothing may reach the gone collider
    // meanwhile
    std::replace(b->shapeColliders.begin(), b->shapeColliders.end(), &collider,
                 static_cast<Collider*>(nullptr));
    MarkDirty(*b, true);
    // Comes last, since it may free the body.
    RemoveIfEmpty(*b);
}

void BodyMembership::RemoveIfEmpty(PhysicsBody& b) {
    if (b.rigidbody || !b.colliders.empty()) return;
    world_.RemoveFromWorld(b);
    // A queued pointer left here would dangle once the body is freed.
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &b), dirty_.end());
    size_t i = b.index;
    if (i + 1 != bodies_.size()) {
        // With five bodies, removing index 1 puts the one from index 4 there and sets its index to
        // 1.
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

void BodyMembership::MarkDirty(PhysicsBody& body, bool shapeChanged) {
    // Set before the early return, so a body already queued for its settings alone still gets its
    // shape rebuilt.
    if (shapeChanged) body.shapeDirty = true;
    if (body.dirty) return;
    body.dirty = true;
    dirty_.push_back(&body);
}

void BodyMembership::Flush(PhysicsBody& body) {
    if (!body.dirty) return;
    // `dirty` must be false once this returns, or the next MarkDirty would queue nothing.
    world_.Rebuild(body);
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &body), dirty_.end());
}

void BodyMembership::FlushAll() {
    // Indexed, with the size read again on each pass, so the loop stays valid if a rebuild marks
    // further bodies.
    for (size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i]->dirty) world_.Rebuild(*dirty_[i]);
    dirty_.clear();
}

}  // namespace engine::detail
