#pragma once

#include "ui/BaseWindow.h"

namespace arena {

/// Base of the four match screens. None asks for the shield. A screen that calls
/// WireContinueButton in its Init gets OnContinueButtonClick on each click of its descendant
/// "ContinueButton" (the continue buttons play no click sound). The screens reach the director
/// and the cameras through the registry; without them (a window test) they still show and close.
class MatchScreen : public BaseWindow {
public:
    bool GetNeedUpdateShield() const override { return false; }

protected:
    void WireContinueButton();
    virtual void OnContinueButtonClick() {}
    /// Asks the match cameras, when registered, for the main-menu camera.
    static void AskForMainMenuCamera();
    /// Reloads the match scene for the next match, then closes this screen.
    void RestartMatch();
};

}  // namespace arena
