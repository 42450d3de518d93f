/*
 * Keeps a list of the profile's items in step with the profile while the window is open, and
 * animates its panel at both ends. Init subscribes and fills once; each change event then fills
 * again. Close stops listening, shrinks the panel and leaves the real closing to the base class
 * when the animation ends.
 */
#include "ui/InventoryWindow.h"

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "data/DynamicDataContainer.h"
#include "engine/object/GameObject.h"
#include "ui/SimpleList.h"
#include "ui/TweenEffects.h"

namespace arena {

using namespace engine;

namespace {

UserData* Profile() {
    DynamicDataContainer* data = FindManager<DynamicDataContainer>();
    return data ? &data->God() : nullptr;
}

GameObject* PanelOf(Transform* window) {
    Transform* panel = GameObjectUtils::FindDescendentTransform(window, "Panel");
    return panel ? panel->gameObject() : nullptr;
}

}  // namespace

InventoryWindow::~InventoryWindow() {
    Unsubscribe();
}

void InventoryWindow::Init() {
    if (UserData* god = Profile())
        _subscription = god->UserDataChangedEvent.Subscribe([this] { Fill(); });
    Fill();
    if (GameObject* panel = PanelOf(transform())) TweenEffects::ScaleUp(panel, false);
}

void InventoryWindow::Fill() {
    auto* list = gameObject()->GetComponentInChildren<SimpleList>(true);
    UserData* god = Profile();
    if (!list || !god) return;
    // A new collection is made each time because SimpleList ignores the one it already holds, even
    // if its contents changed.
    auto items = std::make_shared<ListCollection>();
    for (const std::shared_ptr<UserItemData>& item : god->Items())
        if (item->Amount > 0) items->emplace_back(item);
    list->set_Data(std::move(items));
}

void InventoryWindow::Unsubscribe() {
    // the profile may be gone first when everything is torn down
    if (_subscription)
        if (UserData* god = Profile()) god->UserDataChangedEvent.Unsubscribe(_subscription);
    // Zero stands for no subscription, so the destructor can call this again after Close without
    // unsubscribing twice.
    _subscription = 0;
}

void InventoryWindow::Close() {
    if (_closing) return;
    _closing = true;
    Unsubscribe();
    GameObject* panel = PanelOf(transform());
    if (!panel) {
        BaseWindow::Close();
        return;
    }
    // The window may be destroyed before the animation ends, so the callback holds a handle, not
    // this. It names BaseWindow::Close explicitly: a virtual call would come back here and stop at
    // _closing.
    Handle<InventoryWindow> self(this);
    TweenEffects::ScaleDown(panel, true, [self] {
        if (InventoryWindow* window = self.get()) window->BaseWindow::Close();
    });
}

}  // namespace arena
