#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/sdk/SdkParams.h"

namespace arena {

/// The app-events service's client, as the analytics back-ends use it. Main thread only.
class IAppEventsClient {
public:
    virtual ~IAppEventsClient() = default;

    /// Whether an initialisation has finished.
    virtual bool IsInitialized() const = 0;
    /// Starts an initialisation; `onInitComplete` runs later on the main thread once it finished.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    /// The app-activation notice.
    virtual void ActivateApp() = 0;
    /// Logs an app event with an optional value to sum and optional parameters.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             std::optional<SdkParams> parameters) = 0;
};

}  // namespace arena
