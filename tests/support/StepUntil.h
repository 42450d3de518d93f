#pragma once

#include "engine/Engine.h"

namespace testsupport {

/// Steps `engine` until `done` holds or `maxFrames` frames passed; returns whether it held.
template <class F>
bool StepUntil(engine::Engine& engine, F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.Step();
    }
    return done();
}

}  // namespace testsupport
