#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace arena {

/// A string parameter the sender had no text for: it stays absent (null in the call logs,
/// typed "string") rather than becoming an empty text.
struct NullString {
    bool operator==(const NullString&) const = default;
};

/// One parameter value as the outside analytics services take it; each kind keeps its type.
using SdkValue = std::variant<int32_t, uint32_t, float, std::string, NullString>;

/// A string-keyed parameter dictionary; entries stay in the order they were added.
using SdkParams = std::vector<std::pair<std::string, SdkValue>>;

}  // namespace arena
