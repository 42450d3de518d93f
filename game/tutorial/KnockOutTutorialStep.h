#pragma once

#include "engine/object/Handle.h"
#include "game/Character.h"
#include "game/tutorial/MatchTutorialStep.h"

namespace arena {

/// Completes when the user's character knocks a rival out (a rival whose stack was smaller, down
/// to nothing, met the user).
class KnockOutTutorialStep : public MatchTutorialStep {
public:
    explicit KnockOutTutorialStep(Character* user);
    ~KnockOutTutorialStep() override { Leave(); }

    void Start() override;
    void Leave() override;

private:
    engine::Handle<Character> _user;
    int _subscription = 0;
};

}  // namespace arena
