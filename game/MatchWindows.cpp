#include <string>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/FailWindow.h"
#include "game/GameDynamicDataContainer.h"
#include "game/MainMenuWindow.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "game/StartWindow.h"
#include "game/WinWindow.h"

// The four match screens. They reach the director and the cameras through the registry; a
// screen opened without them (a window test) still shows and closes.
namespace arena {

namespace {

template <class T>
T* Manager() {
    GameManager* registry = GameManager::instance();
    return registry && registry->HasManager<T>() ? registry->GetManager<T>() : nullptr;
}

void AskForMainMenuCamera() {
    if (auto* cameras = Manager<SampleSceneCameraManager>()) cameras->ActivateMainMenuCamera();
}

/// Subscribes `onClick` to the button of the window's descendant "ContinueButton", if any.
template <class F>
void WireContinue(engine::Transform* root, F onClick) {
    if (engine::Transform* t = GameObjectUtils::FindDescendentTransform(root, "ContinueButton"))
        if (auto* button = t->gameObject()->GetComponent<engine::Button>()) button->onClick.Subscribe(onClick);
}

}  // namespace

void MainMenuWindow::Init() {
    AskForMainMenuCamera();
    WireContinue(transform(), [this] { OnContinueButtonClick(); });
    if (engine::Transform* t = GameObjectUtils::FindDescendentTransform(transform(), "Level"))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>())
            if (auto* data = Manager<GameDynamicDataContainer>())
                text->set_text("LEVEL " + std::to_string(static_cast<long long>(data->God().CurrentLevelIndex()) + 1));
}

void MainMenuWindow::OnContinueButtonClick() {
    if (auto* director = Manager<SampleSceneManager>()) director->StartLevel();
    Close();
}

void StartWindow::Init() {
    Invoke("Close", SELF_CLOSE_SECONDS, [this] { Close(); });
}

void WinWindow::Init() {
    AskForMainMenuCamera();
    if (engine::Transform* t = GameObjectUtils::FindDescendentTransform(transform(), "Title"))
        if (auto* title = t->gameObject()->GetComponent<engine::Text>()) {
            const int index = Manager<GameDynamicDataContainer>() ? Manager<GameDynamicDataContainer>()->God().CurrentLevelIndex() : 0;
            title->set_text("Level " + std::to_string(static_cast<long long>(index) + 1) + "\nCOMPLETED");
        }
    WireContinue(transform(), [this] { OnContinueButtonClick(); });
}

void WinWindow::OnContinueButtonClick() {
    if (auto* director = Manager<SampleSceneManager>()) director->RestartLevel();
    Close();
}

void FailWindow::Init() {
    AskForMainMenuCamera();
    WireContinue(transform(), [this] { OnContinueButtonClick(); });
}

void FailWindow::OnContinueButtonClick() {
    if (auto* director = Manager<SampleSceneManager>()) director->RestartLevel();
    Close();
}

}  // namespace arena
