/*
 * Binds the step to its character's KnockedOutRival event: Start subscribes, and the first event
 * unsubscribes and completes the step.
 */
#include "game/tutorial/KnockOutTutorialStep.h"

namespace arena {

KnockOutTutorialStep::KnockOutTutorialStep(Character* user)
    : MatchTutorialStep("Run into a rival with a smaller stack to knock it out"), _user(user) {}

void KnockOutTutorialStep::Start() {
    // Drops an earlier subscription, so a second Start cannot leave two handlers.
    Leave();
    if (Character* user = _user.get())
        _subscription = user->KnockedOutRival.Subscribe([this](Character*) { Complete(); });
}

void KnockOutTutorialStep::Leave() {
    if (Character* user = _user.get()) user->KnockedOutRival.Unsubscribe(_subscription);
    _subscription = 0;
}

}  // namespace arena
