#pragma once

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "game/GameComponents.h"

namespace fuzzing {

/// One engine over the shipped assets for the whole run, with the game's types registered and
/// the log kept off stderr (invalid inputs are logged by the code under test). Never destroyed.
inline engine::Engine& SharedEngine() {
    static engine::Engine* engine = [] {
        engine::EngineOptions options;
        options.assetsRoot = STACKARENA_ASSETS_DIR;
        auto* e = new engine::Engine(options);
        arena::RegisterGameComponents();
        engine::Log::SetStderrEnabled(false);
        return e;
    }();
    return *engine;
}

}  // namespace fuzzing
