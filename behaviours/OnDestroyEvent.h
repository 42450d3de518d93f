#pragma once

#include "engine/object/Event.h"

namespace arena {

/// Raised when an object is destroyed (OnDestoryProxy); carries nothing.
class OnDestroyEvent : public engine::Event<> {};

}  // namespace arena
