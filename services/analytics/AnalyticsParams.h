#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "services/sdk/SdkParams.h"

namespace arena {

/// A parameter value of an analytics event; the four kinds the services take, each keeping its
/// own type (a level number is int32, a duration in seconds uint32, a price float), and a
/// string parameter whose text is absent (NullString).
using AnalyticsValue = std::variant<int32_t, uint32_t, float, std::string, NullString>;

/// The value of a string parameter: the text, or NullString when there is none.
inline AnalyticsValue StringValue(const std::optional<std::string>& text) {
    if (text) return AnalyticsValue(*text);
    return AnalyticsValue(NullString{});
}

/// The parameter table of an analytics event: string keys in the order the sender added them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace arena
