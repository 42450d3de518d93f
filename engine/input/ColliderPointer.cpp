#include "engine/input/ColliderPointer.h"

#include "engine/input/Input.h"
#include "engine/object/LayerMask.h"
#include "engine/object/SafeCall.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

namespace {

// the 3D collider the ray hits first, or the 2D collider where the ray crosses the plane z = 0
// (the 2D world's), whichever is nearer along the ray
Component* ColliderUnder(const ColliderPointer::RaySource& source, Vector2 screen) {
    if (!source) return nullptr;
    const std::optional<Ray> ray = source(screen);
    if (!ray) return nullptr;
    int mask = Physics::AllLayers;
    if (const int ignored = LayerMask::NameToLayer("Ignore Raycast"); ignored >= 0)
        mask &= ~(1 << ignored);
    Component* nearest = nullptr;
    float distance = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    if (Physics::Raycast(ray->origin, ray->direction, hit, distance, mask)) {
        nearest = hit.collider;
        distance = hit.distance;
    }
    // only a scene that has 2D bodies is asked, so a 3D scene never makes a 2D world
    PhysicsWorld2D* world2d = World::Current().FindService<PhysicsWorld2D>();
    if (world2d && world2d->bodyCount() > 0 && ray->direction.z != 0.0f) {
        const float along = -ray->origin.z / ray->direction.z;
        if (along >= 0.0f && along < distance) {
            const Vector3 p = ray->GetPoint(along);
            if (Collider2D* c = world2d->OverlapPoint(Vector2(p.x, p.y), mask)) nearest = c;
        }
    }
    return nearest;
}

}  // namespace

ColliderPointer::ColliderPointer() {
    World::Current().AddHook(LoopPhase::Input, kHookOrder, [this] { Update(); });
}

ColliderPointer& ColliderPointer::Get() {
    return World::Current().Service<ColliderPointer>();
}

GameObject* ColliderPointer::ObjectUnder(Vector2 screen) const {
    Component* c = ColliderUnder(ray_, screen);
    return c ? c->gameObject() : nullptr;
}

template <class Call>
void ColliderPointer::Tell(const char* step, GameObject* object, Call call) {
    if (!object || !object->activeInHierarchy()) return;
    scratch_.clear();
    for (const auto& c : object->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) scratch_.emplace_back(b);
    const Handle<GameObject> receiver(object);
    for (const auto& h : scratch_) {
        // an earlier behaviour may have destroyed or deactivated the object
        if (!receiver || !object->activeInHierarchy()) return;
        Behaviour* b = h.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        SafeCall(step, object->name(), [&] { call(*b); });
    }
}

void ColliderPointer::Update() {
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    if (!down && !up) return;  // nothing is looked up in frames without a press or release
    const Vector3 p3 = Input::mousePosition();
    const Vector2 p(p3.x, p3.y);
    const bool overInterface = overInterface_ && overInterface_(p);
    if (down) {
        // a press whose release was never seen (the source changed) ends without a click
        if (GameObject* stale = pressed_.get()) {
            pressed_.reset();
            pressedCollider_.reset();
            Tell("OnMouseUp", stale, [](Behaviour& b) { b.OnMouseUp(); });
        }
        if (!overInterface)
            if (Component* c = ColliderUnder(ray_, p)) {
                pressed_ = Handle<GameObject>(c->gameObject());
                pressedCollider_ = Handle<Component>(c);
                Tell("OnMouseDown", c->gameObject(), [](Behaviour& b) { b.OnMouseDown(); });
            }
    }
    if (up) {
        GameObject* object = pressed_.get();
        Component* pressedCollider = pressedCollider_.get();
        pressed_.reset();
        pressedCollider_.reset();
        if (!object) return;
        const bool click =
            !overInterface && pressedCollider && ColliderUnder(ray_, p) == pressedCollider;
        const Handle<GameObject> receiver(object);
        Tell("OnMouseUp", object, [](Behaviour& b) { b.OnMouseUp(); });
        if (click && receiver)
            Tell("OnMouseUpAsButton", object, [](Behaviour& b) { b.OnMouseUpAsButton(); });
    }
}

}  // namespace engine
