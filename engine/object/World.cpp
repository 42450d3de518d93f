/*
 * Keeps the live objects, behaviours and scenes of the running world and takes them apart in a
 * fixed order. A delayed destruction waits in pending_ until FlushDestroys finds it due and passes
 * it to DestroyNow, which picks the component or the object path; UnloadScene and Clear use the
 * object path directly. User callbacks run in the middle of this and may call back into the world,
 * so both paths set destroying_ before the first callback and return at once when it is already
 * set. Removed behaviours leave null slots until CompactBehaviours closes them.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/SafeCall.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World::World() : routines_(std::make_unique<RoutineScheduler>()), dontDestroy_(std::make_unique<Scene>()) {
    // Throwing before g_current is assigned leaves the first world current, as the destructor
    // doesn't run for an object whose constructor threw.
    if (g_current) throw std::logic_error("only one World may run at a time");
    g_current = this;
    Time::UseClock(&clock_);
    dontDestroy_->name_ = "DontDestroyOnLoad";
    // Gives active_ a scene from the start, so activeScene() isn't null before the first real
    // load.
    CreateScene("Untitled", -1);
}

World::~World() {
    // Objects go first, while the scheduler, subsystems, clock and Current() still work for the
    // OnDisable and OnDestroy callbacks that run here.
    Clear();
    routines_->Clear();
    subsystems_.Shutdown();
    Time::UseClock(nullptr);
    g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no World is running");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// Returns the new scene; the earlier ones keep their objects until UnloadScene is called on them.
Scene* World::CreateScene(const std::string& name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->buildIndex_ = buildIndex;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    return active_;
}

void World::UnloadScene(Scene* scene) {
    // last root first, so earlier objects outlive the ones made after them; roots already being
    // destroyed further up the call stack are left to finish there
    for (;;) {
        // Looked up afresh on each pass because callbacks may add or remove roots. A root made
        // during the unload is destroyed too.
        auto& roots = scene->roots_;
        auto it = std::find_if(roots.rbegin(), roots.rend(), [](GameObject* r) { return !r->destroying_; });
        if (it == roots.rend()) break;
        DestroyGameObject(*it);
    }
    // The Scene itself stays in scenes_, so pointers to it, active_ included, remain valid.
    scene->loaded_ = false;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if ((*it)->loaded_) out.push_back(it->get());
    return out;
}

void World::MoveToDontDestroyOnLoad(GameObject* root) {
    Scene* from = root->scene_;
    // Keeps the root's place in the list; erasing and appending it again would make it the first
    // to be destroyed on unload.
    if (from == dontDestroy_.get()) return;
    if (from) {
        auto& roots = from->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    root->scene_ = dontDestroy_.get();
    dontDestroy_->roots_.push_back(root);
}

void World::RegisterBehaviour(Behaviour* behaviour) {
    // Counting starts at 1, which leaves 0 for a behaviour that isn't registered.
    Object::RecordOf(*behaviour).stepOrder = ++nextStepOrder_;
    // The size before the push is the index the new entry gets: with three entries, the fourth has
    // slot 3.
    Object::RecordOf(*behaviour).updateSlot = behaviours_.size();
    behaviours_.push_back(behaviour);
    unstarted_.emplace_back(behaviour);
}

void World::UnregisterBehaviour(Behaviour* behaviour) {
    // each behaviour knows its slot, so destroying many objects stays linear
    size_t slot = Object::RecordOf(*behaviour).updateSlot;
    // A second call finds slot size_t(-1), which is past the end, so the hole isn't counted twice.
    if (slot < behaviours_.size() && behaviours_[slot] == behaviour) {
        // Nulled rather than erased, so the slots of the other behaviours and a walk in progress
        // stay valid.
        behaviours_[slot] = nullptr;
        ++behaviourHoles_;
    }
    Object::RecordOf(*behaviour).updateSlot = static_cast<size_t>(-1);
    steps_.Remove(behaviour);
    Object::RecordOf(*behaviour).stepOrder = 0;
}

// Moves entries to new indices, so it must not run during a walk over behaviours_ or unstarted_.
void World::CompactBehaviours() {
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                    [](const Handle<Behaviour>& h) { return !h || h->started_; }),
                     unstarted_.end());
    steps_.Compact();
    if (behaviourHoles_ == 0) return;
    behaviourHoles_ = 0;
    size_t out = 0;
    // Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's slot
    // goes from 2 to 1. Writing is never ahead of reading.
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        Object::RecordOf(*b).updateSlot = out;
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
}

void World::ScheduleDestroy(Object* object, float delaySeconds) {
    pending_.push_back({Handle<Object>(object), Time::time() + std::max(0.0f, delaySeconds)});
}

void World::FlushDestroys() {
    double now = Time::time();
    // destroying runs user code, which may schedule more destructions for this same flush
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].dueTime > now + 1e-9) continue;
        // Pointer out and handle cleared before the call, since callbacks may grow pending_ and
        // move its entries. The empty handle also marks the entry as done for the erase below.
        Object* o = pending_[i].object.get();
        pending_[i].object.reset();
        if (o) DestroyNow(o);
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const PendingDestroy& p) { return !p.object; }),
                   pending_.end());
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // The hierarchy code reads transform_ without a null check, so an object keeps its
        // Transform as long as it lives.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the Transform of '" + c->name() + "' is not allowed; destroy the object instead");
            return;
        }
        DestroyComponent(c);
    }
}

void World::DestroyComponent(Component* c) {
    if (c->destroying_ || c->IsDestroyed()) return;
    GameObject* go = c->gameObject();
    // a sibling that declared it needs this component keeps it, unless another one stands in
    for (const auto& other : go->components_) {
        const RequirementList* needs = Object::RecordOf(*other).requirements;
        if (other.get() == c || other->destroying_ || other->IsDestroyed() || !needs) continue;
        for (const RequiredComponent& r : *needs)
            if (r.isA(*c) && !go->HasComponentWhere(r.isA, c)) {
                Log::Error("Can't remove " + std::string(c->TypeName()) + " from '" + go->name() + "' because " +
                           other->TypeName() + " depends on it");
                return;
            }
    }
    // Set only after the requirement check, so a refused component stays fully usable.
    c->destroying_ = true;
    // These shared tokens and the copied name outlive the object, so they can still be read after
    // a callback has deleted it.
    std::shared_ptr<LifeToken> goToken = go->lifeToken();
    std::shared_ptr<LifeToken> token = c->lifeToken();
    const std::string name = go->name();
    if (c->enabledState_) {
        c->SetEnabledState(false);
        SafeCall("OnDisable", name, [&] { c->OnDisable(); });
        // the step may have destroyed the whole object, this component with it
        if (!goToken->alive || !token->alive) return;
    }
    if (c->awoken_) SafeCall("OnDestroy", name, [&] { c->OnDestroy(); });
    if (!goToken->alive || !token->alive) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) UnregisterBehaviour(b);
    auto& list = go->components_;
    // Searched for only now, as the callbacks may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);  // deletes it
}

void World::DestroyChildren(GameObject* go) {
    // last child first; the list is read afresh as the children's steps may change it
    for (;;) {
        auto& kids = go->transform_->children_;
        auto it = std::find_if(kids.rbegin(), kids.rend(), [](Transform* k) { return !k->gameObject()->destroying_; });
        if (it == kids.rend()) break;
        DestroyGameObject((*it)->gameObject());
    }
}

void World::DestroyGameObject(GameObject* go) {
    if (go->destroying_) return;
    go->destroying_ = true;
    const std::string name = go->name();
    // disable steps first, for the whole subtree, as a deactivation would
    if (go->activeInHierarchy_) {
        go->activeInHierarchy_ = false;
        go->RunActivationSteps(false);
        // An OnDisable callback may destroy or reparent a child, so each handle in the snapshot is
        // checked again before use.
        for (const Handle<GameObject>& child : go->ChildSnapshot())
            if (child && child->transform_->parent_ == go->transform_) child->RefreshActivation();
    }
    // Children are gone before this object's own OnDestroy callbacks run.
    DestroyChildren(go);
    // every component is marked first, so a destroy step cannot remove a sibling from the list
    std::vector<Component*> components;
    components.reserve(go->components_.size());
    for (auto& c : go->components_) {
        c->destroying_ = true;
        components.push_back(c.get());
    }
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        Component* c = *it;
        if (c->awoken_ && !dynamic_cast<Transform*>(c)) SafeCall("OnDestroy", name, [&] { c->OnDestroy(); });
    }
    DestroyChildren(go);  // children made by the destroy steps go too
    // children still being destroyed further up the call stack finish there, as roots
    Scene* scene = go->scene();
    for (Transform* k : go->transform_->children_) {
        // Otherwise the child would be left pointing at a transform that is about to be deleted.
        k->parent_ = nullptr;
        k->Moved();
        k->gameObject()->scene_ = scene;
    }
    go->transform_->children_.clear();
    for (auto& c : go->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(b);
    go->transform_->DetachFromParent();
    go->MarkDestroyed();
    for (auto& c : go->components_) c->MarkDestroyed();
    // Clear loops until this set is empty, so each destroyed object has to leave it.
    objects_.erase(go);
    delete go;
}

void World::Clear() {
    // A callback that calls Clear again returns here and leaves the work to the outer call.
    if (clearing_) return;
    clearing_ = true;
    for (auto& scene : scenes_) UnloadScene(scene.get());
    // Comes after the ordinary scenes, so the surviving objects outlive those that may use them.
    UnloadScene(dontDestroy_.get());
    // objects not reachable from any scene (none are expected) are still freed
    while (!objects_.empty()) DestroyGameObject(*objects_.begin());
    pending_.clear();
    behaviours_.clear();
    behaviourHoles_ = 0;
    steps_.Clear();
    unstarted_.clear();
    clearing_ = false;
}

}  // namespace engine
