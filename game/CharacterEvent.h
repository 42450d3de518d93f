#pragma once

#include "engine/object/Event.h"

namespace arena {

class Character;

/// Raised by a character; listeners receive the character that raised it.
using CharacterEvent = engine::Event<Character*>;

}  // namespace arena
