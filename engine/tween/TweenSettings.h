#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenLogLevel.h"

namespace engine {

/// Library-wide settings of one engine's tweens; the defaults are the start-up settings.
struct TweenSettings {
    /// Reuse the storage of finished tweens for new ones. Handles of finished tweens stay dead
    /// either way; only memory is pooled.
    bool recycle = false;
    /// A tween whose target was destroyed, or whose getter or setter throws, dies without its
    /// completion callback and without an error line (a warning for a throw). Off: the tween
    /// dies the same way and an error is logged.
    bool safeMode = true;
    TweenLogLevel logLevel = TweenLogLevel::Errors;
    /// Ease given to every tween at creation unless it sets its own.
    Ease defaultEase = Ease::OutQuad;
};

}  // namespace engine
