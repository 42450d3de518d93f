/*
 * Keeps one Box2D body per object that has a 2D collider or Rigidbody2D, and moves poses both ways
 * around each step. Components join and leave through the attach and detach calls, which keep the
 * back pointers body_ and fixture_ in line with the world. Step first pushes transforms changed
 * from outside into Box2D, then advances it, copies moved bodies back and finally reports
 * contacts. The last pose stored in each body tells an outside move from the simulation's own.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/detail/Body2D.h"
#include "engine/physics2d/detail/ContactTracker2D.h"
#include "engine/physics2d/detail/LayerFilter2D.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

using detail::Body2D;

namespace {

constexpr float kDegrees = 57.29577951308232f;
constexpr float kDensity = 1.0f;
constexpr float kFriction = 0.4f;
// Lower bound for a radius or half extent, so a collider with zero size or zero scale still gives
// Box2D a shape with an area.
constexpr float kMinExtent = 0.001f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Vector2 Scale2(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {s.x, s.y};
}

// The result is in radians, as Box2D wants it. For z = w = 0.7071 the direct path gives 2 *
// atan2(0.7071, 0.7071), about 1.5708, a quarter turn.
float AngleOf(Quaternion q) {
    // a rotation about z alone is read directly; otherwise the Euler z (applied first) is it
    if (q.x == 0.0f && q.y == 0.0f) return 2.0f * std::atan2(q.z, q.w);
    return q.eulerAngles().z / kDegrees;
}

b2BodyType TypeOf(const Body2D& b) {
    if (!b.rigidbody) return b2_staticBody;
    switch (b.rigidbody->bodyType()) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    // Reached only when the enum holds a value outside its named ones.
    return b2_staticBody;
}

/// Clears a flag when a step ends, also by an exception.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() {
    world_ = std::make_unique<b2World>(detail::ToB2(gravity_));
    contacts_ = std::make_unique<detail::ContactTracker2D>();
    filter_ = std::make_unique<detail::LayerFilter2D>(matrix_);
    world_->SetContactListener(contacts_.get());
    world_->SetContactFilter(filter_.get());
    try {
        // A failed load leaves the matrix at its defaults, and the world still runs. Only
        // SerializationError is handled; other exceptions leave the constructor.
        matrix_ = PhysicsSettings::Load().layerCollisionMatrix;
    } catch (const SerializationError& e) {
        Log::Error(std::string("The physics settings were not applied to the 2D world: ") +
                   e.what());
    }
    // after the 3D world's step (order 0)
    World::Current().AddHook(LoopPhase::PhysicsStep, 1, [this] { Step(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components may outlive the world. With their pointers cleared, a later Leave finds no body_
    // and does not call into a destroyed world.
    for (const auto& b : bodies_) {
        for (Collider2D* c : b->colliders) {
            c->body_ = nullptr;
            c->fixture_ = nullptr;
        }
        if (b->rigidbody) b->rigidbody->body_ = nullptr;
    }
    // the listener must not hear the ends of the contacts the world drops with itself
    world_->SetContactListener(nullptr);
    // Released by hand because members die in reverse order of declaration: contacts_ and filter_
    // would otherwise go before the b2World that holds raw pointers to them.
    world_.reset();
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    return World::Current().Service<PhysicsWorld2D>();
}

void PhysicsWorld2D::set_gravity(Vector2 value) {
    gravity_ = value;
    world_->SetGravity(detail::ToB2(value));
    // Box2D does not integrate sleeping bodies, so a resting one would ignore the new gravity
    // until something else woke it.
    for (const auto& b : bodies_) b->body->SetAwake(true);
}

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    matrix_.Set(layerA, layerB, !ignore);
    // Bodies compare this number with their own copy in Refilter, which is how the change reaches
    // existing contacts at the next sync.
    ++matrixVersion_;
}

// ---- membership ----

Body2D& PhysicsWorld2D::BodyOf(GameObject& go) {
    // Finds the object's body or makes a static one at the transform's current pose. The last pose
    // and scale are filled in here, so the next sync sees no move. The Body2D sits behind a
    // unique_ptr because byObject_, the Box2D user data and the components keep its address while
    // bodies_ grows.
    if (auto it = byObject_.find(&go); it != byObject_.end()) return *it->second;
    auto owned = std::make_unique<Body2D>();
    Body2D& b = *owned;
    b.world = this;
    b.gameObject = &go;
    b.transform = go.transform();
    b.order = go.GetInstanceID();
    b.layer = go.layer();
    b.matrixVersion = matrixVersion_;
    b.lastPosition = b.transform->position();
    b.lastRotation = b.transform->rotation();
    b.lastAngle = AngleOf(b.lastRotation);
    b.lastScale = Scale2(*b.transform);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(b.lastPosition.x, b.lastPosition.y);
    def.angle = b.lastAngle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body = world_->CreateBody(&def);
    byObject_.emplace(&go, &b);
    bodies_.push_back(std::move(owned));
    return b;
}

void PhysicsWorld2D::DropIfEmpty(Body2D& b) {
    // May free b, so callers must not touch it afterwards. The map entry goes first, since its key
    // is read from b.
    if (b.rigidbody || !b.colliders.empty()) return;
    world_->DestroyBody(b.body);
    byObject_.erase(b.gameObject);
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const std::unique_ptr<Body2D>& p) { return p.get() == &b; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void PhysicsWorld2D::AttachRigidbody(Rigidbody2D& r) {
    if (r.body_) return;
    Body2D& b = BodyOf(*r.gameObject());
    b.rigidbody = &r;
    r.body_ = &b;
    b.body->SetLinearVelocity(detail::ToB2(r.velocity_));
    b.body->SetAngularVelocity(r.angularVelocity_);
    Configure(b);
}

void PhysicsWorld2D::DetachRigidbody(Rigidbody2D& r) {
    Body2D* b = r.body_;
    if (!b) return;
    // Read before Configure, which turns the body static now that it has no Rigidbody2D; Box2D
    // zeroes the velocity of a body made static.
    r.velocity_ = detail::FromB2(b->body->GetLinearVelocity());
    r.angularVelocity_ = b->body->GetAngularVelocity();
    r.body_ = nullptr;
    b->rigidbody = nullptr;
    if (b->colliders.empty()) {
        DropIfEmpty(*b);
        return;
    }
    Configure(*b);
}

void PhysicsWorld2D::AttachCollider(Collider2D& c) {
    if (c.body_) return;
    Body2D& b = BodyOf(*c.gameObject());
    c.body_ = &b;
    b.colliders.push_back(&c);
    AddFixture(b, c);
    ApplyMass(b);
}

void PhysicsWorld2D::DetachCollider(Collider2D& c) {
    Body2D* b = c.body_;
    if (!b) return;
    // Must come before body_ is cleared, because RemoveFixture reaches the Box2D body through it.
    RemoveFixture(c);
    c.body_ = nullptr;
    b->colliders.erase(std::find(b->colliders.begin(), b->colliders.end(), &c));
    if (b->colliders.empty() && !b->rigidbody) {
        DropIfEmpty(*b);
        return;
    }
    ApplyMass(*b);
}

void PhysicsWorld2D::RebuildCollider(Collider2D& c) {
    Body2D* b = c.body_;
    if (!b) return;
    // destroyed and made again rather than changed in place, so the contacts it had end as
    // what they were (a solid pair's touch is counted, a trigger's is not)
    RemoveFixture(c);
    AddFixture(*b, c);
    ApplyMass(*b);
}

void PhysicsWorld2D::AddFixture(Body2D& b, Collider2D& c) {
    // Uses the stored scale, not the live one, so a caller reacting to a new scale has to update
    // lastScale first.
    ColliderShape2D s = c.Shape(b.lastScale);
    b2FixtureDef def;
    b2PolygonShape box;
    b2CircleShape circle;
    if (s.kind == ColliderShape2D::Kind::Circle) {
        circle.m_p = detail::ToB2(s.center);
        circle.m_radius = std::max(s.radius, kMinExtent);
        def.shape = &circle;
    } else {
        // The box angle is zero because the body itself carries the object's rotation.
        box.SetAsBox(std::max(s.halfExtents.x, kMinExtent), std::max(s.halfExtents.y, kMinExtent),
                     detail::ToB2(s.center), 0.0f);
        def.shape = &box;
    }
    def.density = kDensity;
    def.friction = kFriction;
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2Fixture* f = b.body->CreateFixture(&def);
    c.fixture_ = f;
}

void PhysicsWorld2D::RemoveFixture(Collider2D& c) {
    if (!c.fixture_ || !c.body_) return;
    c.body_->body->DestroyFixture(static_cast<b2Fixture*>(c.fixture_));
    c.fixture_ = nullptr;
}

void PhysicsWorld2D::Refilter(Body2D& b) {
    int layer = b.gameObject->layer();
    if (layer == b.layer && b.matrixVersion == matrixVersion_) return;
    b.layer = layer;
    b.matrixVersion = matrixVersion_;
    // Box2D caches the filter's verdict per contact; Refilter marks the contacts to be asked again
    // in the next step.
    for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// ---- configuration ----

void PhysicsWorld2D::Configure(Body2D& b) {
    b2Body* body = b.body;
    b2BodyType type = TypeOf(b);
    // SetType drops the body's contacts even when the type is unchanged, so the call is skipped
    // unless it differs.
    if (body->GetType() != type) body->SetType(type);
    if (const Rigidbody2D* r = b.rigidbody) {
        body->SetGravityScale(r->gravityScale());
        body->SetLinearDamping(r->drag());
        body->SetAngularDamping(r->angularDrag());
        body->SetFixedRotation(r->freezeRotation());
    }
    ApplyMass(b);
}

// Gives the body the Rigidbody2D's mass while keeping the mass distribution of its shapes. Box2D
// states inertia about the body's origin, so it is moved to the centroid, scaled by the mass ratio
// and moved back. A 2 by 1 box centred at (1, 0) has mass 2 and inertia 2.833, of which 0.833 is
// about its centroid; for mass 6 the ratio is 3, giving 2.5 + 6 * 1 = 8.5.
void PhysicsWorld2D::ApplyMass(Body2D& b) {
    b2Body* body = b.body;
    if (body->GetType() != b2_dynamicBody || !b.rigidbody) return;
    // Undoes an earlier SetMassData, so the values read below come from the shapes and not from
    // the last override.
    body->ResetMassData();
    const Rigidbody2D& r = *b.rigidbody;
    b2MassData md;
    body->GetMassData(&md);
    // the shapes give the centroid and the spread of the inertia; the Rigidbody2D the mass
    float shapesMass = md.mass > 0.0f ? md.mass : 1.0f;
    float inertiaAtCentre = std::max(md.I - md.mass * b2Dot(md.center, md.center), 0.0f);
    float k = r.mass() / shapesMass;
    b2MassData want;
    want.mass = r.mass();
    want.center = r.customCenter_ ? detail::ToB2(r.center_) : md.center;
    want.I = inertiaAtCentre * k + want.mass * b2Dot(want.center, want.center);
    // Without shape inertia, a custom centre alone would make want.I positive with nothing left at
    // the centre, which SetMassData asserts against.
    if (md.I <= 0.0f) want.I = 0.0f;
    body->SetMassData(&want);
}

// ---- stepping ----

void PhysicsWorld2D::SyncFromTransforms() {
    for (const auto& owned : bodies_) {
        Body2D& b = *owned;
        const Transform& t = *b.transform;
        Refilter(b);
        Vector2 scale = Scale2(t);
        if (!SameBits(scale, b.lastScale)) {
            // Stored before the loop because AddFixture builds the shapes from lastScale.
            b.lastScale = scale;
            for (Collider2D* c : b.colliders) {
                RemoveFixture(*c);
                AddFixture(b, *c);
            }
            ApplyMass(b);
        }
        Vector3 position = t.position();
        Quaternion rotation = t.rotation();
        // A pose equal to the last one written back or taken over is no outside move; setting it
        // again would keep the body awake for ever.
        if (SameBits(position, b.lastPosition) && SameBits(rotation, b.lastRotation)) continue;
        b.lastPosition = position;
        b.lastRotation = rotation;
        b.lastAngle = AngleOf(rotation);
        b.body->SetTransform(b2Vec2(position.x, position.y), b.lastAngle);
        b.body->SetAwake(true);
        // what rested on it must not stay asleep in the air
        for (b2ContactEdge* e = b.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
}

void PhysicsWorld2D::Step() {
    if (stepping_) {
        Log::Error("PhysicsWorld2D::Step was called during a 2D physics step; the call is ignored");
        return;
    }
    // Covers Dispatch as well, so a Step call from a contact handler is refused too.
    FlagScope scope(stepping_);
    float dt = Time::fixedDeltaTime();
    if (dt <= 0.0f) return;
    SyncFromTransforms();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    for (const auto& owned : bodies_) {
        Body2D& b = *owned;
        const b2Body* body = b.body;
        if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        const b2Vec2& p = body->GetPosition();
        float angle = body->GetAngle();
        // The simulation has no z, so the object's depth is carried over from the last known
        // position.
        Vector3 position(p.x, p.y, b.lastPosition.z);
        Quaternion rotation = b.lastRotation;
        // Only the change of angle is applied, in the object's own axes, so a tilt about x or y
        // survives. From 0 to 0.1 radians this turns the object by about 5.73 degrees.
        if (angle != b.lastAngle)
            rotation = b.lastRotation * Quaternion::AngleAxis((angle - b.lastAngle) * kDegrees,
                                                              Vector3(0.0f, 0.0f, 1.0f));
        if (SameBits(position, b.lastPosition) && SameBits(rotation, b.lastRotation)) continue;
        b.transform->set_position(position);
        if (!SameBits(rotation, b.lastRotation)) b.transform->set_rotation(rotation);
        // what the transform now holds, so only a later move by hand counts as a teleport
        b.lastPosition = b.transform->position();
        b.lastRotation = b.transform->rotation();
        // Box2D's own angle is kept because it grows past a full turn; one recomputed from the
        // rotation could differ by whole turns and look like a change.
        b.lastAngle = angle;
    }
    // Runs after the write-back, so handlers see the transforms of this step.
    contacts_->Dispatch();
}

}  // namespace engine
