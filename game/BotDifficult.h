#pragma once

namespace arena {

/// A bot's difficulty as set on its template. Carried on every bot; no behaviour depends on it.
enum class BotDifficult { Easy = 0, Normal = 1, Hard = 2 };

}  // namespace arena
