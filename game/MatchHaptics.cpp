/*
 * Gives vibration pulses for the user's pick-ups and knock-outs and for the match result. Watch
 * subscribes to the director; a match start attaches to the user's character, and the match end
 * detaches again before the result's pulse.
 */
#include "game/MatchHaptics.h"

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "game/Character.h"
#include "game/MatchMomentsSettings.h"
#include "game/SampleSceneManager.h"
#include "services/haptics/VibroManager.h"

namespace arena {

using namespace engine;

namespace {

// The setting and the manager are looked up for every pulse; without a manager the pulse is
// dropped silently.
void Pulse(VibroType type) {
    if (!MatchMomentsSettings::Get()->Haptics) return;
    if (auto* vibro = FindManager<VibroManager>()) vibro->Vibrate(type);
}

}  // namespace

void MatchHaptics::OnDestroy() {
    Unwatch();
    DropUser();
}

void MatchHaptics::Watch(SampleSceneManager& director) {
    Unwatch();
    _director = Handle<SampleSceneManager>(&director);
    Handle<MatchHaptics> self(this);
    _startedSubscription = director.OnMatchStarted.Subscribe([self] {
        if (self) self->OnMatchStarted();
    });
    _endedSubscription = director.OnMatchEnded.Subscribe([self](const MatchOutcome& outcome) {
        if (self) self->OnMatchEnded(outcome);
    });
}

void MatchHaptics::Unwatch() {
    if (_director) {
        _director->OnMatchStarted.Unsubscribe(_startedSubscription);
        _director->OnMatchEnded.Unsubscribe(_endedSubscription);
    }
    _director = {};
    _startedSubscription = _endedSubscription = 0;
}

void MatchHaptics::OnMatchStarted() {
    GameObject* user = _director ? _director->userCharacter() : nullptr;
    FollowUser(user ? user->GetComponent<Character>() : nullptr);
}

void MatchHaptics::OnMatchEnded(const MatchOutcome& outcome) {
    // Detaching here keeps the user's later pick-ups and knock-outs silent once the result is
    // announced.
    DropUser();
    // Any result other than a win gets the error pulse.
    Pulse(outcome.Result == MatchOutcome::Kind::Win ? VibroType::NotificationSuccess : VibroType::NotificationError);
}

void MatchHaptics::FollowUser(Character* user) {
    // Runs even for a null user, so a match without one leaves no earlier character followed.
    DropUser();
    if (!user) return;
    _user = Handle<Character>(user);
    _power = user->Power();
    Handle<MatchHaptics> self(this);
    _powerSubscription = user->PowerChanged.Subscribe([self](Character* c) {
        if (self) self->OnPowerChanged(c);
    });
    _knockOutSubscription = user->KnockedOutRival.Subscribe([self](Character*) {
        if (self) self->OnKnockedOutRival();
    });
}

void MatchHaptics::DropUser() {
    // A destroyed character reads as null and is skipped; the ids are cleared either way.
    if (Character* user = _user.get()) {
        user->PowerChanged.Unsubscribe(_powerSubscription);
        user->KnockedOutRival.Unsubscribe(_knockOutSubscription);
    }
    _user = {};
    _powerSubscription = _knockOutSubscription = 0;
}

void MatchHaptics::OnPowerChanged(Character* user) {
    const int before = _power;
    // Stored on losses too: after 3 to 0 gives no pulse, 0 to 1 still counts as a gain.
    _power = user->Power();
    if (_power > before) Pulse(VibroType::ImpactLight);
}

void MatchHaptics::OnKnockedOutRival() { Pulse(VibroType::ImpactHeavy); }

}  // namespace arena
