#pragma once

#include "data/DynamicDataContainer.h"

namespace arena {

/// The game's data root: the framework's plus run-time-only data.
class GameDynamicDataContainer : public DynamicDataContainer {};

}  // namespace arena
