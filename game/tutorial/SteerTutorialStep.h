#pragma once

#include "engine/object/Handle.h"
#include "game/Joystick.h"
#include "game/tutorial/MatchTutorialStep.h"

namespace arena {

/// Completes when the player steers: the stick starts pointing somewhere after the step began.
class SteerTutorialStep : public MatchTutorialStep {
public:
    explicit SteerTutorialStep(Joystick* joystick);
    ~SteerTutorialStep() override { Leave(); }

    void Start() override;
    void Leave() override;

private:
    engine::Handle<Joystick> _joystick;
    int _subscription = 0;
};

}  // namespace arena
