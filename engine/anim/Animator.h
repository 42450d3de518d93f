#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/object/Behaviour.h"

namespace engine {

/// Runs an AnimatorController: holds this object's parameter values and current state, and in
/// Update (game time) advances the state and takes at most one transition per frame: transitions
/// from any state first, then those of the current state, each in file order. A transition
/// switches at once (no blending), starts the target at time 0 and consumes the triggers its
/// conditions used. Disabling the component stops evaluation; parameters can still be set.
/// Setting or reading a parameter that does not exist (or has another type) logs one warning
/// per name and does nothing. A renderer poses the avatar from GetCurrentAnimatorStateInfo(0).
class Animator : public Behaviour {
public:
    const char* TypeName() const override { return "Animator"; }

    /// The state machine; replacing it restarts at its default state with default parameters.
    std::shared_ptr<AnimatorController> controller;
    /// Multiplies the time step of every state.
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name);

    /// Layer 0 is the only layer; any other index answers an empty info and warns once.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);
    /// Seconds spent in the current state.
    float currentStateTime() const { return stateTime_; }

    template <class V>
    void Reflect(V& v) {
        v("controller", controller);
        v("speed", speed);
    }

protected:
    void Update() override;

private:
    using Type = AnimatorController::ParameterType;
    /// Resets to the controller's defaults when the controller changed; false without one.
    bool Bind();
    /// Index of a parameter of this type, or -1 after a one-time warning.
    int Lookup(const std::string& name, Type type, const char* typeName);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void WarnOnce(const std::string& key, const std::string& message);

    std::shared_ptr<AnimatorController> bound_;
    std::vector<double> values_;  ///< per parameter: number (exact for every int), or 1/0 for bools and triggers
    int state_ = -1;
    float stateTime_ = 0.0f;
    std::set<std::string> warned_;
};

}  // namespace engine
