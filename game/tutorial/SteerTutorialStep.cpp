/*
 * Subscribes the step to the joystick's Steered event, so the first one after Start completes it.
 */
#include "game/tutorial/SteerTutorialStep.h"

namespace arena {

SteerTutorialStep::SteerTutorialStep(Joystick* joystick)
    : MatchTutorialStep("Press anywhere and drag to steer"), _joystick(joystick) {}

void SteerTutorialStep::Start() {
    Leave();
    if (Joystick* joystick = _joystick.get()) _subscription = joystick->Steered.Subscribe([this] { Complete(); });
}

void SteerTutorialStep::Leave() {
    // If the joystick is gone, only the stored id is reset.
    if (Joystick* joystick = _joystick.get()) joystick->Steered.Unsubscribe(_subscription);
    _subscription = 0;
}

}  // namespace arena
