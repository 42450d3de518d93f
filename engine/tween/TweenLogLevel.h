#pragma once

namespace engine {

/// How much the tween library writes to the engine log; each level includes the ones before it.
enum class TweenLogLevel { None, Errors, Warnings, Verbose };

}  // namespace engine
