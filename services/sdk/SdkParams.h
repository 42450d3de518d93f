#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace arena {

/// One parameter value as the outside analytics services take it; each kind keeps its type.
using SdkValue = std::variant<int32_t, uint32_t, float, std::string>;

/// A string-keyed parameter dictionary; entries stay in the order they were added.
using SdkParams = std::vector<std::pair<std::string, SdkValue>>;

}  // namespace arena
