/*
 * Turns one character's power and death events into sounds. Each instance remembers the last power
 * it saw, and the difference from the new value selects a pick-up sound, a stack-lost sound or
 * silence. All instances also share one list of handles, filled in Awake and pruned in OnDestroy,
 * which a dying bot's instance scans to find out whether the user is the last one standing.
 */
#include "game/MatchSounds.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "game/Character.h"
#include "game/UserController.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundType.h"

namespace arena {

using engine::Handle;

namespace {
SoundManager* Sounds() { return FindManager<SoundManager>(); }
}  // namespace

std::vector<Handle<MatchSounds>>& MatchSounds::All() {
    static std::vector<Handle<MatchSounds>> all;
    return all;
}

void MatchSounds::Awake() {
    auto& all = All();
    // Stale handles are dropped before this one is added, so the shared list does not grow with
    // destroyed characters.
    all.erase(std::remove_if(all.begin(), all.end(), [](const Handle<MatchSounds>& h) { return !h; }), all.end());
    all.push_back(Handle<MatchSounds>(this));
    Character* character = GetComponent<Character>();
    if (!character) return;
    _character = Handle<Character>(character);
    // The current power is the baseline, so the first event is compared with the real starting
    // stack.
    _power = character->Power();
    _powerSubscription = character->PowerChanged.Subscribe([this](Character* c) { OnPowerChanged(c); });
    _diedSubscription = character->Died.Subscribe([this](Character* c) { OnDied(c); });
}

void MatchSounds::OnDestroy() {
    // The character may already be gone at teardown, and its events with it; only a live one is
    // unsubscribed from.
    if (Character* character = _character.get()) {
        character->PowerChanged.Unsubscribe(_powerSubscription);
        character->Died.Unsubscribe(_diedSubscription);
    }
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [this](const Handle<MatchSounds>& h) { return !h || h.get() == this; }),
              all.end());
}

bool MatchSounds::IsUser() const { return GetComponent<UserController>() != nullptr; }

void MatchSounds::OnPowerChanged(Character* character) {
    const int power = character->Power();
    const int before = _power;
    // Stored before the sound manager is looked up, so the baseline stays right even while nothing
    // can play.
    _power = power;
    SoundManager* sounds = Sounds();
    if (!sounds) return;
    // For the user, 2 to 3 plays step 3 and 3 to 0 plays the stack-lost sound; 3 to 1 is silent,
    // as is 0 to 0.
    if (power > before)
        sounds->PlaySound(IsUser() ? SoundType::PartPickedUpStep(power) : SoundType::PartPickedUp)
            ->AttachToObject(gameObject());
    else if (power == 0 && before > 0)
        sounds->PlaySound(SoundType::StackLost)->AttachToObject(gameObject());
}

void MatchSounds::OnDied(Character*) {
    SoundManager* sounds = Sounds();
    if (!sounds) return;
    if (IsUser()) {
        sounds->PlaySoundUI(SoundType::Fail);
        return;
    }
    sounds->PlaySound(SoundType::KnockOut);
    // the knocked-out character is already inactive; who is left standing?
    int standing = 0;
    bool userStanding = false;
    for (const auto& handle : All()) {
        MatchSounds* other = handle.get();
        if (!other || !other->gameObject()->activeInHierarchy()) continue;
        ++standing;
        userStanding = userStanding || other->IsUser();
    }
    // Both conditions are needed: a lone surviving bot also gives a count of 1, and a standing
    // user with rivals left has not won yet.
    if (standing == 1 && userStanding) sounds->PlaySoundUI(SoundType::Win);
}

}  // namespace arena
