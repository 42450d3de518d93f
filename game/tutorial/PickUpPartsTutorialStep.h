#pragma once

#include "engine/object/Handle.h"
#include "game/Character.h"
#include "game/tutorial/MatchTutorialStep.h"

namespace arena {

/// Completes when the user's character has picked up `count` parts since the step began (each
/// growth of its stack counts; losing the stack takes nothing back).
class PickUpPartsTutorialStep : public MatchTutorialStep {
public:
    PickUpPartsTutorialStep(Character* user, int count);
    ~PickUpPartsTutorialStep() override { Leave(); }

    void Start() override;
    void Leave() override;

private:
    void OnPowerChanged(Character* user);

    engine::Handle<Character> _user;
    int _count;
    int _picked = 0;
    int _power = 0;
    int _subscription = 0;
};

}  // namespace arena
