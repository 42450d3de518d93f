#pragma once

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

/// Runs one engine callback of a component; an exception is logged with the step and object
/// names and does not stop the loop, as one faulty behaviour must not halt the others.
template <class F>
void SafeCall(const char* step, const std::string& objectName, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(step) + " of '" + objectName + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(step) + " of '" + objectName + "' failed");
    }
}

}  // namespace engine
