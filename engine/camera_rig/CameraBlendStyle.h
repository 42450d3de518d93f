#pragma once

namespace engine {

/// How the shown view moves from one virtual camera to the next.
enum class CameraBlendStyle {
    Cut = 0,        ///< jumps at once
    EaseInOut = 1,  ///< starts and ends slowly (smooth step)
    Linear = 2,     ///< at a constant rate
};

}  // namespace engine
