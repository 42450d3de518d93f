/*
 * Counts picked-up parts from the character's PowerChanged events, comparing each new power with
 * the previous one until the sum of the gains reaches the target.
 */
#include "game/tutorial/PickUpPartsTutorialStep.h"

#include <string>

namespace arena {

PickUpPartsTutorialStep::PickUpPartsTutorialStep(Character* user, int count)
    : MatchTutorialStep("Pick up " + std::to_string(count) + (count == 1 ? " part" : " parts") +
                        ": they stack on your head"),
      _user(user),
      _count(count) {}

void PickUpPartsTutorialStep::Start() {
    Leave();
    Character* user = _user.get();
    if (!user) return;
    _picked = 0;
    // The stack already held is the baseline, so it does not count.
    _power = user->Power();
    _subscription = user->PowerChanged.Subscribe([this](Character* c) { OnPowerChanged(c); });
}

void PickUpPartsTutorialStep::Leave() {
    if (Character* user = _user.get()) user->PowerChanged.Unsubscribe(_subscription);
    _subscription = 0;
}

void PickUpPartsTutorialStep::OnPowerChanged(Character* user) {
    const int before = _power;
    _power = user->Power();
    // Only gains count: powers 2, 5, 0, 1 add 3 and then 1, giving 4.
    if (_power > before) _picked += _power - before;
    if (_picked >= _count) Complete();
}

}  // namespace arena
