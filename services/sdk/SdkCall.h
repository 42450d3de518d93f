#pragma once

#include <optional>
#include <string>

#include "services/sdk/SdkParams.h"

namespace arena {

/// One call made on a local stand-in client, as kept in memory and written to its log file.
struct SdkCall {
    std::string service;              ///< "appevents", "metrics" or "engine"
    std::string call;                 ///< the client operation, e.g. "LogAppEvent"
    std::optional<std::string> name;  ///< the event name, absent for calls without one
    std::optional<float> valueToSum;  ///< only app events carry it, and only when given
    std::optional<SdkParams> params;  ///< absent when the call carried no dictionary

    bool operator==(const SdkCall&) const = default;
};

}  // namespace arena
