#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace arena {

/// A parameter value of an analytics event; the four kinds the services take, each keeping its
/// own type (a level number is int32, a duration in seconds uint32, a price float).
using AnalyticsValue = std::variant<int32_t, uint32_t, float, std::string>;

/// The parameter table of an analytics event: string keys in the order the sender added them.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace arena
