/*
 * Builds objects with their transform, attaches components and drives the Awake, OnEnable and
 * OnDisable steps as the active state changes. Components arrive either with their steps run at
 * once, or deferred, stored without steps until AwakeTree walks the finished subtree. Steps are
 * user code that may destroy or rearrange anything, so life tokens and handles are checked again
 * before work continues after one.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/SafeCall.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    World& world = World::Current();
    auto* go = new GameObject(name);
    world.Register(go);
    auto* t = new Transform();
    t->gameObject_ = go;
    // The transform does not go through Attach; marking it awoken here keeps RunActivationSteps
    // from calling Awake on it.
    t->awoken_ = true;
    go->transform_ = t;
    go->components_.emplace_back(t);
    Scene* scene = world.activeScene();
    go->scene_ = scene;
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        // activeSelf_ starts true, so the parent's state alone decides. Under an inactive parent,
        // components added later keep their Awake pending.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        scene->roots_.push_back(go);
    }
    return go;
}

Scene* GameObject::scene() const {
    // Only the root's scene_ counts: Create stores the active scene even when the parent belongs
    // to another one.
    const Transform* r = transform_->root();
    return r->gameObject()->scene_;
}

// Out-of-range values are clamped, not rejected: 40 becomes 31 and -1 becomes 0.
void GameObject::set_layer(int value) { layer_ = std::clamp(value, 0, 31); }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActivation();
}

std::vector<Handle<GameObject>> GameObject::ChildSnapshot() const {
    std::vector<Handle<GameObject>> kids;
    kids.reserve(transform_->children().size());
    for (Transform* child : transform_->children()) kids.emplace_back(child->gameObject());
    return kids;
}

void GameObject::RefreshActivation() {
    // the whole subtree takes its new state before any step runs, so a creation step already
    // sees the objects below it as active (a parent's Awake finds its children's components)
    std::vector<Handle<GameObject>> changed;
    UpdateActiveInHierarchy(changed);
    // user steps may add, move, deactivate or destroy objects while they run; each object runs
    // the steps of the state it has when its turn comes
    for (const Handle<GameObject>& object : changed)
        if (object) object->RunActivationSteps(object->activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(std::vector<Handle<GameObject>>& changed) {
    Transform* parent = transform_->parent();
    bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // Objects below depend on the ones above only through this flag, so when it keeps its value
    // the walk can stop. Example: activating a child under an inactive parent changes nothing and
    // lists nothing.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.emplace_back(this);
    for (Transform* child : transform_->children()) child->gameObject()->UpdateActiveInHierarchy(changed);
}

void GameObject::RunActivationSteps(bool nowActive) {
    // tokens, not pointers: a step may destroy a later component (or this object) at once
    std::shared_ptr<LifeToken> self = lifeToken();
    auto who = [&] { return self->alive ? name_ : std::string("a destroyed object"); };
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> snapshot;
    snapshot.reserve(components_.size());
    // A step may add components and reallocate components_, so the loop walks a copy. Attach
    // handles the steps of a component added meanwhile.
    for (auto& c : components_) snapshot.emplace_back(c.get(), c->lifeToken());
    for (auto& entry : snapshot) {
        // named locals, not a structured binding: the step lambdas below capture them
        Component* c = entry.first;
        const std::shared_ptr<LifeToken>& token = entry.second;
        if (!self->alive) return;
        if (!token->alive || c->destroying_) continue;
        if (nowActive) {
            if (!activeInHierarchy_) break;  // an earlier step deactivated us again
            if (!c->awoken_) {
                // Set before the call, so a nested activation from inside Awake cannot run it
                // twice; an Awake that throws is not retried either.
                c->awoken_ = true;
                SafeCall("Awake", who, [&] { c->Awake(); });
                if (!self->alive) return;
                if (!token->alive) continue;
            }
            // Tested afresh because Awake may have deactivated the object, disabled the component,
            // or already caused it to be enabled through a nested activation.
            if (activeInHierarchy_ && c->IsEnabledFlag() && !c->enabledState_ && !c->destroying_) {
                c->SetEnabledState(true);
                SafeCall("OnEnable", who, [&] { c->OnEnable(); });
            }
        } else {
            // Only a component that was enabled gets OnDisable, which keeps the two steps paired.
            if (c->enabledState_) {
                c->SetEnabledState(false);
                SafeCall("OnDisable", who, [&] { c->OnDisable(); });
                if (!self->alive) return;
                if (!token->alive) continue;
            }
            // Outside the enabledState_ test on purpose: a behaviour that was already disabled
            // also has its routines stopped when its object goes inactive.
            if (auto* b = dynamic_cast<Behaviour*>(c)) World::Current().routines().StopAll(b);
        }
    }
}

// Takes ownership of the component and registers behaviours even when no step runs. Awake then
// stays pending until RunActivationSteps reaches the component.
void GameObject::Attach(Component* component, bool runSteps) {
    component->gameObject_ = this;
    components_.emplace_back(component);
    if (auto* b = dynamic_cast<Behaviour*>(component)) World::Current().RegisterBehaviour(b);
    // a component added while its object is being destroyed goes with it, without any step
    if (!runSteps || !activeInHierarchy_ || destroying_) return;
    std::shared_ptr<LifeToken> self = lifeToken();
    auto who = [&] { return self->alive ? name_ : std::string("a destroyed object"); };
    std::shared_ptr<LifeToken> token = component->lifeToken();
    component->awoken_ = true;
    SafeCall("Awake", who, [&] { component->Awake(); });
    // Awake may have destroyed the component or this whole object; reading members of either would
    // then touch freed memory.
    if (!self->alive || !token->alive) return;
    if (activeInHierarchy_ && !component->destroying_ && component->IsEnabledFlag() && !component->enabledState_) {
        component->SetEnabledState(true);
        SafeCall("OnEnable", who, [&] { component->OnEnable(); });
    }
}

bool GameObject::HasComponentWhere(bool (*isA)(const Component&), const Component* except) const {
    // A component already being destroyed counts as absent, so it cannot satisfy a requirement.
    for (const auto& c : components_)
        if (c.get() != except && !c->IsDestroyed() && !c->destroying_ && isA(*c)) return true;
    return false;
}

void GameObject::AddRequired(const RequirementList& required, const std::string& ownerType) {
    // every missing type must be addable before anything is added
    for (const RequiredComponent& r : required)
        if (!r.create && !HasComponentWhere(r.isA))
            throw MissingComponentError("'" + name_ + "': " + ownerType + " requires a " + r.typeName +
                                        ", which is missing and cannot be added");
    for (const RequiredComponent& r : required) {
        // Looked up again because an earlier addition may have supplied it. If the list is A, B
        // and A itself requires B, adding A brings B in first and B is skipped here.
        if (HasComponentWhere(r.isA)) continue;
        if (const RequirementList* own = r.requirements()) AddRequired(*own, r.typeName);
        std::shared_ptr<LifeToken> self = lifeToken();
        Component* c = r.create();
        Component::RecordOf(*c).requirements = r.requirements();
        std::shared_ptr<LifeToken> token = c->lifeToken();
        Attach(c, true);
        // The object is gone here, so unlike the other messages this one leaves out name_.
        if (!self->alive)
            throw MissingComponentError("an object was destroyed while the " + r.typeName + " that " + ownerType +
                                        " requires was added to it");
        if (!token->alive)
            throw MissingComponentError("'" + name_ + "': " + ownerType + " requires a " + r.typeName +
                                        ", which destroyed itself when added");
    }
}

void GameObject::AddRequiredDeferred() {
    // a pass per added component: what was just added may itself need more
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* owner = components_[i].get();
        if (!Component::RecordOf(*owner).requirements) continue;
        for (const RequiredComponent& r : *Component::RecordOf(*owner).requirements) {
            if (HasComponentWhere(r.isA)) continue;
            if (!r.create)
                throw MissingComponentError(std::string(owner->TypeName()) + " requires a " + r.typeName +
                                            ", which is missing and cannot be added");
            Component* c = r.create();
            c->gameObject_ = this;
            Component::RecordOf(*c).requirements = r.requirements();
            // Inserted before its owner because steps run in list order, so the required sibling
            // wakes first. With [T, P] and P needing R, i is 1 and the list becomes [T, R, P].
            components_.emplace(components_.begin() + static_cast<std::ptrdiff_t>(i), c);
            if (auto* b = dynamic_cast<Behaviour*>(c)) World::Current().RegisterBehaviour(b);
            // The largest size_t wraps to 0 on the loop's ++i, which is well defined for unsigned
            // types.
            i = static_cast<size_t>(-1);  // start over: indices moved and `c` may need more
            break;
        }
    }
}

// Wakes parents before children. Components that are already awoken and enabled are passed over by
// their flags, so a repeated call does not repeat their steps.
void GameObject::AwakeTree() {
    if (!activeInHierarchy_ || destroying_) return;
    std::shared_ptr<LifeToken> self = lifeToken();
    RunActivationSteps(true);
    if (!self->alive) return;
    // A child that a step destroyed or moved to another parent is skipped.
    for (const Handle<GameObject>& child : ChildSnapshot())
        if (child && child->transform_->parent_ == transform_) child->AwakeTree();
}

}  // namespace engine
