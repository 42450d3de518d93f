#pragma once

#include "engine/object/Event.h"
#include "engine/physics2d/Collision2D.h"

namespace arena {

/// Raised on a 2D contact begin (ColliderProxy2D); the collision describes the other party and
/// is valid during the call only.
class OnCollisionEnter2DEvent : public engine::Event<const engine::Collision2D&> {};

}  // namespace arena
