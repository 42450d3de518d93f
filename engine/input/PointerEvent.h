#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// One change of the primary pointer, in screen pixels with the origin at the bottom left, y up.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    /// Which device the pointer is: touches also count as the first mouse button.
    enum class Device { Mouse, Touch };

    Type type = Type::Move;
    Vector2 position;
    Device device = Device::Touch;
};

}  // namespace engine
