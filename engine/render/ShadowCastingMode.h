#pragma once

namespace engine {

/// Whether a renderer casts shadows; stored in files as its number.
enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

}  // namespace engine
