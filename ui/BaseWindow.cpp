/*
 * Loads window templates by path, wires the close button when a window is created, and closes a
 * window in a fixed order: listeners first, then the subclass hook, then the window manager.
 */
#include "ui/BaseWindow.h"

#include <typeindex>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundType.h"
#include "ui/UiManager.h"

namespace arena {

using namespace engine;

std::shared_ptr<Prefab> BaseWindow::GetPrefab() {
    return GetLinkFromPrefabName("Prefabs/Windows/BaseWindow");
}

std::shared_ptr<Prefab> BaseWindow::GetLinkFromPrefabName(const std::string& prefabName) {
    return Resources::Load<Prefab>(prefabName);
}

void BaseWindow::Awake() {
    Init();
    if (Transform* close = GameObjectUtils::FindDescendentTransform(transform(), "CloseButton"))
        if (Button* button = close->gameObject()->GetComponent<Button>())
            button->onClick.Subscribe([this] {
                OnButtonClick();
                Close();
            });
}

void BaseWindow::OnButtonClick() {
    if (auto* sounds = FindManager<SoundManager>()) sounds->PlaySoundUI(SoundType::ButtonClick);
}

void BaseWindow::Close() {
    OnClosed.Invoke();
    Destroy();
    // typeid of *this yields the most derived class, so a DialogWindow asks for DialogWindow to be
    // closed although this code sits in the base.
    if (auto* ui = FindManager<UiManager>()) ui->CloseWindow(std::type_index(typeid(*this)));
}

}  // namespace arena
