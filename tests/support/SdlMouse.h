#pragma once

#include <SDL.h>

namespace testsupport {

/// Queues one SDL mouse event as the desktop would send it: a motion to (x, y), or a press or
/// release of `button` there. `which` is the mouse (SDL_TOUCH_MOUSEID for one made from a touch).
inline void PushMouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

}  // namespace testsupport
