#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "engine/platform/Log.h"

namespace engine {

/// Logs the exception being handled as the failure of `step` of `objectName`; call it only
/// from inside a catch block.
inline void LogStepFault(const char* step, const std::string& objectName) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(step) + " of '" + objectName + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(step) + " of '" + objectName + "' failed");
    }
}

/// Runs one engine callback of a component; an exception is logged with the step and object
/// names and does not stop the loop, as one faulty behaviour must not halt the others.
/// `objectName` is a string or a callable returning one; a callable is asked only on failure,
/// after the callback ran, so it can tell whether the callback destroyed its own object.
template <class Name, class F>
void SafeCall(const char* step, const Name& objectName, F&& f) {
    try {
        f();
    } catch (...) {
        if constexpr (std::is_invocable_v<const Name&>)
            LogStepFault(step, objectName());
        else
            LogStepFault(step, objectName);
    }
}

}  // namespace engine
