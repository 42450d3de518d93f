/*
 * Drives the rumble motors of one SDL game controller, kept open between calls in a shared
 * function-local state. Play and HasController go through Controller, which starts the subsystem
 * when needed, drops an unplugged device and opens the first usable one. Stop only looks at the
 * device already open.
 */
#include "engine/platform/GameControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

namespace {

struct RumbleState {
    SDL_GameController* controller = nullptr;
    bool subsystemFailed = false;
};

RumbleState& State() {
    static RumbleState state;
    return state;
}

bool EnsureSubsystem() {
    RumbleState& state = State();
    // A failed start is remembered and not tried again, which also keeps the warning to one per
    // run.
    if (state.subsystemFailed) return false;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        state.subsystemFailed = true;
        Log::Warning(std::string("GameControllerRumble: no game controller support: ") + SDL_GetError());
        return false;
    }
    return true;
}

// A controller unplugged since it was opened is closed, and the first one attached now opened.
SDL_GameController* Controller() {
    RumbleState& state = State();
    if (!EnsureSubsystem()) return nullptr;
    if (state.controller && SDL_GameControllerGetAttached(state.controller)) return state.controller;
    if (state.controller) {
        SDL_GameControllerClose(state.controller);
        state.controller = nullptr;
    }
    // picks up controllers plugged in since the last look without waiting for the event pump
    SDL_GameControllerUpdate();
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // A device that fails to open leaves null here, and the loop goes on to the next index.
        if ((state.controller = SDL_GameControllerOpen(i))) break;
    }
    return state.controller;
}

// Adding 0.5 rounds to nearest: 0.5 gives 32767.5 + 0.5 = 32768, and 1.0 gives 65535.5, cut to
// 65535, so the top still fits in 16 bits.
Uint16 Strength(float value) {
    return static_cast<Uint16>(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

}  // namespace

bool GameControllerRumble::Play(float lowFrequency, float highFrequency, uint32_t durationMs) {
    SDL_GameController* controller = Controller();
    if (!controller) return false;
    return SDL_GameControllerRumble(controller, Strength(lowFrequency), Strength(highFrequency),
                                    durationMs) == 0;
}

void GameControllerRumble::Stop() {
    // Reads the state directly, since going through Controller could start the subsystem or open a
    // device just to silence it.
    if (SDL_GameController* controller = State().controller)
        SDL_GameControllerRumble(controller, 0, 0, 0);
}

bool GameControllerRumble::HasController() {
    return Controller() != nullptr;
}

}  // namespace engine
