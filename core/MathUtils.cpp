#include "core/MathUtils.h"

namespace arena {

float MathUtils::LinearInterpolate(float current, float from, float to, float speed,
                                   float deltaTime) {
    (void)from;
    const float step = speed * deltaTime;
    if (to < current) {
        const float moved = current - step;
        return moved < to ? to : moved;
    }
    const float moved = current + step;
    // the overshoot is judged against the direction of travel, not by magnitudes, so a move
    // towards zero or across it does not snap to `to` at once
    return moved > to ? to : moved;
}

}  // namespace arena
