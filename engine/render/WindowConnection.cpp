/*
 * Hooks a window's pointer and resize callbacks to the engine's input system and screen state, and
 * makes the window's cursor device the current one. The callbacks capture nothing and reach the
 * engine through its global accessors.
 */
#include "engine/render/WindowConnection.h"

#include "engine/input/InputSystem.h"
#include "engine/platform/CursorDevice.h"
#include "engine/platform/Window.h"
#include "engine/ui/Screen.h"

namespace engine {

void ConnectWindow(Window& window) {
    Window::Listeners listeners;
    listeners.pointer = [](Window::PointerPhase phase, float x, float y, bool touch) {
        PointerEvent e;
        e.type = phase == Window::PointerPhase::Down ? PointerEvent::Type::Down
                 : phase == Window::PointerPhase::Up ? PointerEvent::Type::Up
                                                     : PointerEvent::Type::Move;
        e.position = Vector2(x, y);
        e.device = touch ? PointerEvent::Device::Touch : PointerEvent::Device::Mouse;
        InputSystem::Get().PushEvent(e);
    };
    listeners.resized = [](int width, int height, float dpi) {
        Screen::SetSize(width, height);
        Screen::SetDpi(dpi);
    };
    window.SetListeners(std::move(listeners));
    CursorDevice::SetCurrent(&window.cursorDevice());
    // Comes after SetListeners so that this first report already reaches Screen.
    window.NotifySize();
}

}  // namespace engine
