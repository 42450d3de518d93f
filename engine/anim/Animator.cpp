/*
 * Keeps one object's position in a shared controller: the values of its parameters, the index of
 * its current state and the time spent there. The public parameter and state calls and Update go
 * through Bind, which notices a replaced controller and resets that data before it is used.
 * Setters only store a number in values_; nothing switches until the next Update adds the frame
 * time, looks for a transition whose guards hold and takes it. Triggers therefore stay set across
 * frames until a taken transition consumes them, ResetTrigger clears them or another controller is
 * bound.
 */
#include "engine/anim/Animator.h"

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

/// A controller built in code skips the file checks; indices out of range would read past its
/// lists, so such a controller is treated as absent.
bool IndicesInRange(const AnimatorController& c) {
    // An empty state list fails here as well, because no default index is below a size of 0.
    auto state = [&](int i) { return i >= 0 && i < static_cast<int>(c.states.size()); };
    if (!state(c.defaultState)) return false;
    for (const auto& t : c.transitions) {
        // kAnyState is -1, which the range test would refuse, so it is let through first; a target
        // has no such exception.
        if (t.from != AnimatorController::Transition::kAnyState && !state(t.from)) return false;
        if (!state(t.to)) return false;
        for (const auto& cond : t.conditions)
            if (cond.parameter < 0 || cond.parameter >= static_cast<int>(c.parameters.size())) return false;
    }
    return true;
}

}  // namespace

bool Animator::Bind() {
    // Compares pointers, not contents: the same controller object keeps the current state and
    // values.
    if (controller == bound_) return bound_ != nullptr;
    bound_ = controller;
    values_.clear();
    state_ = -1;
    stateTime_ = 0.0f;
    if (bound_ && !IndicesInRange(*bound_)) {
        WarnOnce("controller", "its controller refers to states or parameters it does not have; ignored");
        bound_ = nullptr;
    }
    if (!bound_) return false;
    // values_ runs parallel to the controller's parameters, so one index serves both. Defaults of
    // bool true, a trigger and float 2.5 give 1, 0 and 2.5.
    for (const auto& p : bound_->parameters)
        values_.push_back(p.type == Type::Bool      ? (p.defaultBool ? 1.0f : 0.0f)
                          : p.type == Type::Trigger ? 0.0f
                                                    : p.defaultNumber);
    state_ = bound_->defaultState;
    return true;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // insert reports false for a key already in the set, so a repeated problem leaves here before
    // any text is built.
    if (!warned_.insert(key).second) return;
    std::string owner = gameObject() ? name() : std::string("?");
    Log::Warning("Animator on '" + owner + "': " + message);
}

int Animator::Lookup(const std::string& name, Type type, const char* typeName) {
    // Binding before the lookup lets a parameter be set right after a controller is assigned;
    // otherwise the reset in the next Update would wipe the value.
    if (!Bind()) {
        WarnOnce("", "no controller is assigned");
        return -1;
    }
    int index = bound_->FindParameter(name);
    if (index < 0) {
        WarnOnce(name, "parameter '" + name + "' does not exist");
        return -1;
    }
    if (bound_->parameters[static_cast<size_t>(index)].type != type) {
        WarnOnce(name, std::string("parameter '") + name + "' is not a " + typeName);
        return -1;
    }
    return index;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Lookup(name, Type::Bool, "bool"); i >= 0)
        values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) {
    int i = Lookup(name, Type::Bool, "bool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    if (int i = Lookup(name, Type::Trigger, "trigger"); i >= 0)
        values_[static_cast<size_t>(i)] = 1.0f;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Lookup(name, Type::Trigger, "trigger"); i >= 0)
        values_[static_cast<size_t>(i)] = 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Lookup(name, Type::Float, "float"); i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(const std::string& name) {
    int i = Lookup(name, Type::Float, "float");
    return i >= 0 ? static_cast<float>(values_[static_cast<size_t>(i)]) : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Lookup(name, Type::Int, "int"); i >= 0)
        values_[static_cast<size_t>(i)] = static_cast<double>(value);
}

int Animator::GetInteger(const std::string& name) {
    int i = Lookup(name, Type::Int, "int");
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
    AnimatorStateInfo info;
    if (layerIndex != 0) {
        WarnOnce("#layer", "layer " + std::to_string(layerIndex) + " does not exist");
        return info;
    }
    if (!Bind()) return info;
    const auto& s = bound_->states[static_cast<size_t>(state_)];
    info.name = s.name;
    info.length = s.lengthSeconds;
    info.loop = s.loop;
    // Not wrapped for loops: 3 seconds into a 2 second state gives 1.5. A length of 0 counts as
    // complete and avoids the division.
    info.normalizedTime = s.lengthSeconds > 0.0f ? stateTime_ / s.lengthSeconds : 1.0f;
    return info;
}

// Needs a successful Bind first, since it indexes with state_. The exit time and the conditions
// must hold together; a transition with an exit time alone passes once that time is reached.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    using Mode = AnimatorController::ConditionMode;
    if (t.exitTime) {
        const auto& s = bound_->states[static_cast<size_t>(state_)];
        float normalized = s.lengthSeconds > 0.0f ? stateTime_ / s.lengthSeconds : 1.0f;
        // a small tolerance so that summed frame times land on the exit frame, not one later
        if (normalized + 1e-5f < *t.exitTime) return false;
    }
    for (const auto& c : t.conditions) {
        const double v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case Mode::TriggerSet:
                ok = v != 0.0f;
                break;
            case Mode::Equals:
                ok = v == c.threshold;
                break;
            case Mode::NotEqual:
                ok = v != c.threshold;
                break;
            case Mode::Greater:
                ok = v > c.threshold;
                break;
            case Mode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Update() {
    if (!Bind()) return;
    const auto& current = bound_->states[static_cast<size_t>(state_)];
    stateTime_ += Time::deltaTime() * speed * current.speed;

    const AnimatorController::Transition* taken = nullptr;
    // The second pass runs only if the first took nothing, so a transition from any state wins
    // over one listed earlier for the current state.
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        const int from = pass == 0 ? AnimatorController::Transition::kAnyState : state_;
        for (const auto& t : bound_->transitions) {
            if (t.from != from) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target each frame. A transition that names the current state as its source may
            // return to it regardless of the flag.
            if (t.to == state_ && !t.canTransitionToSelf &&
                from == AnimatorController::Transition::kAnyState)
                continue;
            if (ConditionsHold(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Only the triggers of the taken transition are cleared; one tested by a transition that
    // failed on another condition stays set for later frames.
    for (const auto& c : taken->conditions)
        if (c.mode == AnimatorController::ConditionMode::TriggerSet)
            values_[static_cast<size_t>(c.parameter)] = 0.0f;
    state_ = taken->to;
    stateTime_ = 0.0f;
}

}  // namespace engine
