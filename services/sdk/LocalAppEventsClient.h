#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/sdk/IAppEventsClient.h"
#include "services/sdk/SdkCallLog.h"

namespace arena {

struct LocalAppEventsClientDesc {
    /// Frames an initialisation takes: started during frame f (0 before the first frame), it
    /// finishes at the start of frame f + initialisationFrames. At least 1.
    int initialisationFrames = 3;
};

/// Local stand-in for the app-events service: records every call under the service name
/// "appevents" and finishes each Init asynchronously, a fixed number of frames after the call,
/// by running its completion callback from an engine frame hook on the main thread.
/// Lives within one engine; the hook goes to the engine running at the first Init.
class LocalAppEventsClient final : public IAppEventsClient {
public:
    /// Throws std::invalid_argument when `desc.initialisationFrames` is below 1.
    explicit LocalAppEventsClient(LocalAppEventsClientDesc desc = {});

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     std::optional<SdkParams> parameters) override;

    /// Every call made so far ("Init", "ActivateApp", "LogAppEvent"), oldest first.
    const SdkCallWindow& calls() const { return log_.calls(); }
    /// Initialisations started and not yet finished.
    size_t pendingInitialisations() const { return pending_.size(); }

private:
    struct PendingInit {
        uint64_t dueFrame;
        std::function<void()> onInitComplete;
    };

    void OnFrame();

    LocalAppEventsClientDesc desc_;
    bool initialized_ = false;
    bool hooked_ = false;
    std::vector<PendingInit> pending_;
    // the frame hook outlives this client inside the engine; it checks this token first
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    SdkCallLog log_{"appevents"};
};

}  // namespace arena
