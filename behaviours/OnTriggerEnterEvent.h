#pragma once

#include "engine/object/Event.h"

namespace engine {
class Collider;
}

namespace arena {

/// A 3D trigger-enter event for code that wants one to pass around; no component raises it.
class OnTriggerEnterEvent : public engine::Event<engine::Collider&> {};

}  // namespace arena
