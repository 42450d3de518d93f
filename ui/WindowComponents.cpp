/*
 * Binds component classes to string names in the engine's component registry, all in one call.
 */
#include "ui/WindowComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "ui/BaseWindow.h"
#include "ui/BlockWindow.h"
#include "ui/CanvasSafeAreaResizer.h"
#include "ui/CanvasScreenSpaceCameraAutoCamera.h"
#include "ui/GifImage.h"
#include "ui/InventoryWindow.h"
#include "ui/ResourceCounter.h"
#include "ui/SimpleList.h"
#include "ui/SimpleListItem.h"
#include "ui/UserItemDataRenderer.h"
#include "ui/DialogWindow.h"
#include "ui/UiManager.h"
#include "ui/WarningWindow.h"
#include "ui/WindowsShield.h"

namespace arena {

void RegisterWindowComponents() {
    // The string is the class name without its namespace, the same text UiManager returns from
    // TypeName; renaming a class means keeping both in step with the scene and template files that
    // use the name.
    engine::ComponentRegistry::Register<UiManager>("UiManager");
    engine::ComponentRegistry::Register<BaseWindow>("BaseWindow");
    engine::ComponentRegistry::Register<WindowsShield>("WindowsShield");
    engine::ComponentRegistry::Register<BlockWindow>("BlockWindow");
    // Registering BaseWindow does not cover its subclasses: UiManager::OpenWindow accepts a
    // template only if its root carries exactly the requested class.
    engine::ComponentRegistry::Register<WarningWindow>("WarningWindow");
    engine::ComponentRegistry::Register<DialogWindow>("DialogWindow");
    engine::ComponentRegistry::Register<InventoryWindow>("InventoryWindow");
    engine::ComponentRegistry::Register<SimpleList>("SimpleList");
    // The base row can be created from a template too, but its UpdateInternal throws, so a row
    // that is to receive data needs a subclass such as the one below.
    engine::ComponentRegistry::Register<SimpleListItem>("SimpleListItem");
    engine::ComponentRegistry::Register<UserItemDataRenderer>("UserItemDataRenderer");
    engine::ComponentRegistry::Register<ResourceCounter>("ResourceCounter");
    engine::ComponentRegistry::Register<CanvasSafeAreaResizer>("CanvasSafeAreaResizer");
    engine::ComponentRegistry::Register<CanvasScreenSpaceCameraAutoCamera>("CanvasScreenSpaceCameraAutoCamera");
    engine::ComponentRegistry::Register<GifImage>("GifImage");
}

}  // namespace arena
