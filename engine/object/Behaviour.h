#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/BehaviourSteps.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

/// A component with an enabled flag and per-frame steps. The player loop calls, for every
/// active and enabled behaviour: Start once before its first update, FixedUpdate per fixed step,
/// Update per frame, LateUpdate after all updates. Routines and delayed calls are hosted here
/// and end with the behaviour.
///
/// The default FixedUpdate, Update and LateUpdate do nothing and tell the loop that this class
/// has no such step, so the loop stops calling it (BehaviourSteps); an override therefore does
/// not call them.
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Runs OnEnable or OnDisable at once when the change makes the behaviour start or stop
    /// being active and enabled. A fault in that step is logged with the object's name, as in
    /// every other step, and does not reach the caller.
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;
    bool IsEnabledFlag() const override { return enabled_; }
    bool started() const { return started_; }

    /// Runs the routine at once up to its first wait, then resumes it on later frames.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    /// Calls `call` after `delaySeconds` of game time unless cancelled by name or the host dies.
    void Invoke(const std::string& methodName, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;

    /// Contact begin with another body; called after the physics step.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    /// Another collider started overlapping a trigger: told to the trigger's object and to the
    /// other's, after the physics step. `other` is valid for the call only.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// The 2D counterparts, called after the 2D step.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    /// The pointer was pressed over this object's collider (ColliderPointer, input phase).
    virtual void OnMouseDown() {}
    /// The pointer that was pressed over this object's collider was released, wherever.
    virtual void OnMouseUp() {}
    /// Released over the same collider it was pressed over: a click on the object.
    virtual void OnMouseUpAsButton() {}
    /// Application pause (true) and resume (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }

protected:
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

private:
    friend class PlayerLoop;
    friend class GameObject;
    friend class World;
    friend class BehaviourSteps;
    void LacksStep(BehaviourStep step);
    bool enabled_ = true;
    bool started_ = false;
    std::uint8_t listedSteps_ = 0;  // bit per BehaviourStep: an entry of that step's list
    std::uint8_t lackedSteps_ = 0;  // bit per BehaviourStep: the class keeps the empty default
    size_t updateSlot_ = static_cast<size_t>(-1);  // index in the world's update list
    std::uint64_t stepOrder_ = 0;                  // registration number; 0 while unregistered
};

}  // namespace engine
