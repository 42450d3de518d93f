#pragma once

#include "ui/BaseWindow.h"

namespace arena {

/// Base of the four match screens. None asks for the shield. A screen that calls
/// WireContinueButton in its Init gets OnContinueButtonClick on each click of its descendant
/// "ContinueButton" (the continue buttons play no click sound); the win and fail screens also
/// offer to save the match's GIF (WireSaveGifButton). The screens reach the director
/// and the cameras through the registry; without them (a window test) they still show and close.
class MatchScreen : public BaseWindow {
public:
    bool GetNeedUpdateShield() const override { return false; }

protected:
    void WireContinueButton();
    /// Makes the descendant "SaveGifButton" save the match's recording through the registry's
    /// GifManager and, once the file is ready, shows where it went in the descendant "GifSaved";
    /// without a GifManager the button is hidden.
    void WireSaveGifButton();
    virtual void OnContinueButtonClick() {}
    /// Asks the match cameras, when registered, for the main-menu camera.
    static void AskForMainMenuCamera();
    /// Reloads the match scene for the next match, then closes this screen.
    void RestartMatch();
};

}  // namespace arena
