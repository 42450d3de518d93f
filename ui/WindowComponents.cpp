/*
 * Ties component types to the text names under which the engine's registry knows them. BaseWindow
 * is registered alongside its derived classes, whereas BaseInfoWindow, the base of the warning and
 * dialog windows, is not registered here.
 */
#include "ui/WindowComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "ui/BaseWindow.h"
#include "ui/BlockWindow.h"
#include "ui/DialogWindow.h"
#include "ui/UiManager.h"
#include "ui/WarningWindow.h"
#include "ui/WindowsShield.h"

namespace arena {

void RegisterWindowComponents() {
    engine::ComponentRegistry::Register<UiManager>("UiManager");
    engine::ComponentRegistry::Register<BaseWindow>("BaseWindow");
    engine::ComponentRegistry::Register<WindowsShield>("WindowsShield");
    engine::ComponentRegistry::Register<BlockWindow>("BlockWindow");
    engine::ComponentRegistry::Register<WarningWindow>("WarningWindow");
    engine::ComponentRegistry::Register<DialogWindow>("DialogWindow");
}

}  // namespace arena
