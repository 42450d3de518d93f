#pragma once

#include "engine/object/Event.h"

namespace engine {
class Collider2D;
}

namespace arena {

/// Raised when another 2D collider enters a trigger (TriggerProxy2D); the collider is valid
/// during the call only.
class OnTriggerEnter2DEvent : public engine::Event<engine::Collider2D&> {};

}  // namespace arena
