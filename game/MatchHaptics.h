#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "game/MatchOutcome.h"

namespace arena {

class Character;
class SampleSceneManager;

/// The haptic pulses of the user's moments, through the registry's VibroManager (nothing without
/// one, or with the pulses switched off in the MatchMoments asset): a light impact when the
/// user's stack grows, a heavy one when the user knocks a rival out, the success notification
/// at the user's win and the error notification at the user's knock-out. The user's character
/// is followed from the director's start of each match to that match's announcement.
/// Sits on the registry's object; the start-up list points it at the director.
class MatchHaptics : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MatchHaptics"; }

    /// Listens to `director`'s matches (replacing an earlier director).
    void Watch(SampleSceneManager& director);

protected:
    void OnDestroy() override;

private:
    void Unwatch();
    void OnMatchStarted();
    void OnMatchEnded(const MatchOutcome& outcome);
    void FollowUser(Character* user);
    void DropUser();
    void OnPowerChanged(Character* user);
    void OnKnockedOutRival();

    engine::Handle<SampleSceneManager> _director;
    int _startedSubscription = 0;
    int _endedSubscription = 0;
    engine::Handle<Character> _user;
    int _power = 0;
    int _powerSubscription = 0;
    int _knockOutSubscription = 0;
};

}  // namespace arena
