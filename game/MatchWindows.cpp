/*
 * Implements the match screens on top of a few shared helpers. Each Init finds its buttons and
 * labels by name among the window's descendants and skips those that are absent, so a reduced
 * window still opens. Button clicks then flow to the director: the main menu starts the level,
 * while the win and fail screens both restart the match. The start screen takes no input here and
 * closes on a timer.
 */
#include <string>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/FailWindow.h"
#include "game/GameDynamicDataContainer.h"
#include "game/MainMenuWindow.h"
#include "game/MatchScreen.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "game/StartWindow.h"
#include "game/WinWindow.h"
#include "services/gif/GifManager.h"
#include "ui/InventoryWindow.h"
#include "ui/UiManager.h"

namespace arena {

namespace {

/// The label of the window's descendant `name`, or null.
engine::Text* LabelOf(engine::Transform* root, const std::string& name) {
    engine::Transform* t = GameObjectUtils::FindDescendentTransform(root, name);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

/// The saved level index counted from 1, without overflowing at the top of its range.
long long LevelNumber() {
    auto* data = FindManager<GameDynamicDataContainer>();
    // Index 4 gives 5, and a missing data container gives 1. The cast comes before the addition,
    // so the sum is made in the wider type.
    return data ? static_cast<long long>(data->God().CurrentLevelIndex()) + 1 : 1;
}

}  // namespace

// The bare `this` relies on the button being a descendant of this window. The click reaches the
// virtual OnContinueButtonClick, so each screen supplies its own action.
void MatchScreen::WireContinueButton() {
    if (engine::Transform* t = GameObjectUtils::FindDescendentTransform(transform(), "ContinueButton"))
        if (auto* button = t->gameObject()->GetComponent<engine::Button>())
            button->onClick.Subscribe([this] { OnContinueButtonClick(); });
}

void MatchScreen::WireSaveGifButton() {
    engine::Transform* t = GameObjectUtils::FindDescendentTransform(transform(), "SaveGifButton");
    if (!t) return;
    auto* gif = FindManager<GifManager>();
    if (!gif) {
        // Without a manager the button could do nothing, so it is hidden and no click is wired.
        t->gameObject()->SetActive(false);
        return;
    }
    // The GIF manager is not part of this window and may outlive it, so the callbacks hold handles
    // and do nothing once their target is gone.
    engine::Handle<MatchScreen> self(this);
    engine::Handle<GifManager> manager(gif);
    gif->OnGifSavedAndShared.Subscribe([self, manager] {
        if (!self || !manager) return;
        // The label is looked up when the save finishes, not at wiring time, so a window without
        // one simply shows no file name.
        if (engine::Text* label = LabelOf(self->transform(), "GifSaved"))
            label->set_text("GIF saved to " + manager->lastSavedGifName());
    });
    if (auto* button = t->gameObject()->GetComponent<engine::Button>())
        button->onClick.Subscribe([manager] {
            if (manager) manager->SaveAndShareGif();
        });
}

void MatchScreen::AskForMainMenuCamera() {
    if (auto* cameras = FindManager<SampleSceneCameraManager>()) cameras->ActivateMainMenuCamera();
}

// The restart is requested before closing; without a director the screen still closes.
void MatchScreen::RestartMatch() {
    if (auto* director = FindManager<SampleSceneManager>()) director->RestartLevel();
    Close();
}

void MainMenuWindow::Init() {
    AskForMainMenuCamera();
    WireContinueButton();
    if (engine::Transform* t = GameObjectUtils::FindDescendentTransform(transform(), "InventoryButton"))
        if (auto* button = t->gameObject()->GetComponent<engine::Button>())
            button->onClick.Subscribe([this] {
                OnButtonClick();
                if (auto* ui = FindManager<UiManager>()) ui->OpenWindow<InventoryWindow>();
            });
    // Without saved data the label keeps its existing text, where LevelNumber alone would have
    // made it "LEVEL 1".
    if (FindManager<GameDynamicDataContainer>())
        if (engine::Text* level = LabelOf(transform(), "Level")) level->set_text("LEVEL " + std::to_string(LevelNumber()));
}

void MainMenuWindow::OnContinueButtonClick() {
    if (auto* director = FindManager<SampleSceneManager>()) director->StartLevel();
    Close();
}

void StartWindow::Init() {
    // The delayed call is the only way this code closes the start screen.
    Invoke("Close", SELF_CLOSE_SECONDS, [this] { Close(); });
}

void WinWindow::Init() {
    AskForMainMenuCamera();
    // The index is read once, at Init, so the title shows whatever is saved at that moment: index
    // 4 reads "Level 5".
    if (engine::Text* title = LabelOf(transform(), "Title"))
        title->set_text("Level " + std::to_string(LevelNumber()) + "\nCOMPLETED");
    WireContinueButton();
    WireSaveGifButton();
}

void WinWindow::OnContinueButtonClick() { RestartMatch(); }

void FailWindow::Init() {
    AskForMainMenuCamera();
    WireContinueButton();
    WireSaveGifButton();
}

void FailWindow::OnContinueButtonClick() { RestartMatch(); }

}  // namespace arena
