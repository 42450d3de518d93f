#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace arena {

class Character;

/// Sits beside a Character in the character templates and plays the match sounds of its
/// events through the registry's SoundManager (silent while none is registered): "PartPickedUp"
/// when a bot's stack grows and the rising "PartPickedUp1", "PartPickedUp2", ... when the
/// user's does (the step of the new stack height), "StackLost" when a stack is lost, "KnockOut" when a bot is knocked out,
/// "Fail" when the user's character is, and "Win" when the user's character is the last one
/// standing. The user's character is the one with a UserController.
class MatchSounds : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MatchSounds"; }

    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPowerChanged(Character* character);
    void OnDied(Character* character);
    bool IsUser() const;

    engine::Handle<Character> _character;
    int _power = 0;
    int _powerSubscription = 0;
    int _diedSubscription = 0;
    /// Every character with match sounds, so a knock-out can tell who is left standing.
    static std::vector<engine::Handle<MatchSounds>>& All();
};

}  // namespace arena
