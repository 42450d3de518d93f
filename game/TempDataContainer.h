#pragma once

namespace arena {

/// Run-time data of the game that is never saved; nothing lives here yet.
class TempDataContainer {};

}  // namespace arena
