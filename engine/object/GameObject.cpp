#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SafeCall.h"
#include "engine/object/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    World& world = Engine::Get().world();
    auto* go = new GameObject(name);
    world.Register(go);
    auto* t = new Transform();
    t->gameObject_ = go;
    t->awoken_ = true;
    go->transform_ = t;
    go->components_.emplace_back(t);
    Scene* scene = world.activeScene();
    go->scene_ = scene;
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        scene->roots_.push_back(go);
    }
    return go;
}

Scene* GameObject::scene() const {
    const Transform* r = transform_->root();
    return r->gameObject()->scene_;
}

void GameObject::set_layer(int value) { layer_ = std::clamp(value, 0, 31); }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    Transform* parent = transform_->parent();
    bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    RunActivationSteps(now);
    // the list may change while the children run their steps
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids) child->gameObject()->RefreshActivation();
}

void GameObject::RunActivationSteps(bool nowActive) {
    std::vector<Component*> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (c->IsDestroyed() || c->destroying_) continue;
        if (nowActive) {
            if (!activeInHierarchy_) break;  // an earlier step deactivated us again
            if (!c->awoken_) {
                c->awoken_ = true;
                SafeCall("Awake", name_, [&] { c->Awake(); });
            }
            if (activeInHierarchy_ && c->IsEnabledFlag() && !c->enabledState_) {
                c->enabledState_ = true;
                SafeCall("OnEnable", name_, [&] { c->OnEnable(); });
            }
        } else {
            if (c->enabledState_) {
                c->enabledState_ = false;
                SafeCall("OnDisable", name_, [&] { c->OnDisable(); });
            }
            if (auto* b = dynamic_cast<Behaviour*>(c)) Engine::Get().routines().StopAll(b);
        }
    }
}

void GameObject::Attach(Component* component, bool runSteps) {
    component->gameObject_ = this;
    components_.emplace_back(component);
    if (auto* b = dynamic_cast<Behaviour*>(component)) Engine::Get().world().RegisterBehaviour(b);
    if (!runSteps || !activeInHierarchy_) return;
    component->awoken_ = true;
    SafeCall("Awake", name_, [&] { component->Awake(); });
    if (activeInHierarchy_ && !component->IsDestroyed() && component->IsEnabledFlag() && !component->enabledState_) {
        component->enabledState_ = true;
        SafeCall("OnEnable", name_, [&] { component->OnEnable(); });
    }
}

void GameObject::AwakeTree() {
    if (!activeInHierarchy_) return;
    RunActivationSteps(true);
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids)
        if (!child->IsDestroyed()) child->gameObject()->AwakeTree();
}

}  // namespace engine
