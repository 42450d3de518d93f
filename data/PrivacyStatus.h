#pragma once

#include <cstdint>

namespace arena {

/// Where the user stands on the privacy prompt; stored as its number.
enum class PrivacyStatus : int32_t { NotChecked = 0, NotAccepted = 1, Accepted = 2 };

}  // namespace arena
