/*
 * Ties a behaviour to the current World. Changing the enabled flag runs OnEnable or OnDisable at
 * once, the default step bodies take the behaviour off the step lists, and coroutines and delayed
 * calls go to the world's routine scheduler with this behaviour as their host.
 */
#include "engine/object/Behaviour.h"

#include "engine/object/GameObject.h"
#include "engine/object/SafeCall.h"
#include "engine/object/World.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

// The frame walk reads a behaviour's class pointer and then its own fields: the base holds only
// the class pointer, the token, the object and the flags, so a small behaviour fits a cache line.
static_assert(sizeof(Behaviour) <= 4 * sizeof(void*) + 8, "the behaviour base grew");

Behaviour::Behaviour() { isBehaviour_ = true; }

Behaviour::~Behaviour() {
    // The scheduler finds its entries by this pointer, so they must go before the pool hands the
    // same address to another component.
    if (World* world = World::CurrentOrNull()) {
        world->UnregisterBehaviour(this);
        world->routines().StopAll(this);
        world->routines().CancelAllInvokes(this);
    }
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    // In these states only the flag changes and no callback runs.
    if (!go || !go->activeInHierarchy() || !awoken_ || destroying_) return;
    // contained like every other step: the caller (and the frame) goes on after a fault
    std::shared_ptr<LifeToken> goToken = go->lifeToken();
    // The callback may destroy the object, so the held token is checked before the raw pointer is
    // used.
    auto who = [go, goToken] { return goToken->alive ? go->name() : std::string("a destroyed object"); };
    if (value && !enabledState_) {
        // The state is set before the callback, so an OnEnable that disables its own behaviour
        // finds it true and still gets its OnDisable.
        SetEnabledState(true);
        SafeCall("OnEnable", who, [&] { OnEnable(); });
    } else if (!value && enabledState_) {
        SetEnabledState(false);
        SafeCall("OnDisable", who, [&] { OnDisable(); });
    }
}

void Behaviour::Update() { LacksStep(BehaviourStep::Update); }
void Behaviour::FixedUpdate() { LacksStep(BehaviourStep::FixedUpdate); }
void Behaviour::LateUpdate() { LacksStep(BehaviourStep::LateUpdate); }

void Behaviour::LacksStep(BehaviourStep step) {
    // The bit is per instance, so each one pays for one empty call. For Update, step 1, it is 2;
    // Refresh then drops the entry, even in the middle of a walk.
    lackedSteps_ |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(step));
    if (World* world = World::CurrentOrNull()) world->steps().Refresh(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The enabled flag is not tested: a disabled behaviour on an active object can still start
    // routines.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return World::Current().routines().Start(RoutineHost{this, lifeToken()}, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& routine) { World::Current().routines().Stop(routine); }

void Behaviour::StopAllCoroutines() { World::Current().routines().StopAll(this); }

void Behaviour::Invoke(const std::string& methodName, float delaySeconds, std::function<void()> call) {
    World::Current().routines().Invoke(RoutineHost{this, lifeToken()}, methodName, delaySeconds, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    World::Current().routines().CancelInvoke(this, methodName);
}

void Behaviour::CancelInvoke() { World::Current().routines().CancelAllInvokes(this); }

bool Behaviour::IsInvoking(const std::string& methodName) const {
    return World::Current().routines().IsInvoking(this, methodName);
}

}  // namespace engine
