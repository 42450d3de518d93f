#pragma once

#include "engine/object/Event.h"
#include "engine/physics/Collision.h"

namespace arena {

/// A 3D contact-begin event for code that wants one to pass around; no component raises it.
class OnCollisionEnterEvent : public engine::Event<const engine::Collision&> {};

}  // namespace arena
