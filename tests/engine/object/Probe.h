/*
 * Supplies the test behaviour that makes the engine's calls visible. Each lifecycle override
 * passes its step name and optional action to one helper, which records the step and then runs the
 * action.
 */
#pragma once

#include <functional>
#include <string>

#include "EngineTestKit.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace engine::test {

/// A behaviour that writes every lifecycle step to the Journal as "<object>.<Step>" and runs
/// optional per-step actions set by the test.
class Probe : public Behaviour {
public:
    std::function<void(Probe&)> onAwake, onEnable, onDisable, onStart, onUpdate, onFixedUpdate, onLateUpdate,
        onDestroy;
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    int destroys = 0;

    const char* TypeName() const override { return "Probe"; }

protected:
    void Awake() override { Step("Awake", onAwake); }
    void OnEnable() override { Step("OnEnable", onEnable); }
    void OnDisable() override { Step("OnDisable", onDisable); }
    void Start() override { Step("Start", onStart); }
    void FixedUpdate() override {
        // Counted before the action runs, as in the other counting steps, so an action sees the
        // number of the current call and a throwing one is still counted.
        ++fixedUpdates;
        Step("FixedUpdate", onFixedUpdate);
    }
    void Update() override {
        ++updates;
        Step("Update", onUpdate);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Step("LateUpdate", onLateUpdate);
    }
    void OnDestroy() override {
        ++destroys;
        Step("OnDestroy", onDestroy);
    }

private:
    void Step(const char* step, const std::function<void(Probe&)>& action) {
        // Written before the action, so the line stays even if the action throws, and it precedes
        // any lines the action causes.
        Journal::Add(name() + "." + step);
        if (action) action(*this);
    }
};

}  // namespace engine::test
