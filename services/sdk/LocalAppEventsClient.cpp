/*
 * Records app-event calls and imitates an initialisation that takes several frames. Init queues a
 * completion with its due frame, and a hook in the input phase runs OnFrame, which completes the
 * entries that are due. Activation and event logging do not wait for initialisation; they are
 * recorded at once.
 */
#include "services/sdk/LocalAppEventsClient.h"

#include <stdexcept>
#include <utility>

#include "engine/Engine.h"
#include "engine/time/Time.h"

namespace arena {

namespace {
// early in the frame, so the whole frame already sees the finished initialisation
constexpr int kInitHookOrder = -1000;
}  // namespace

LocalAppEventsClient::LocalAppEventsClient(LocalAppEventsClientDesc desc) : desc_(desc) {
    if (desc_.initialisationFrames < 1)
        throw std::invalid_argument(
            "LocalAppEventsClient: initialisationFrames must be at least 1");
}

void LocalAppEventsClient::Init(std::function<void()> onInitComplete) {
    log_.Record("Init");
    if (!hooked_) {
        // The hook holds a weak copy; a shared one would keep the token alive after the client is
        // gone, and the check would still pass.
        std::weak_ptr<int> alive = alive_;
        engine::Engine::Get().AddHook(engine::LoopPhase::Input, kInitHookOrder, [this, alive] {
            if (alive.lock()) OnFrame();
        });
        hooked_ = true;
    }
    // With 3 frames, an Init made in frame 10 is due in frame 13. Each call queues its own entry,
    // even when the client is already initialised.
    pending_.push_back(
        {engine::Time::frameCount() + static_cast<uint64_t>(desc_.initialisationFrames),
         std::move(onInitComplete)});
}

void LocalAppEventsClient::ActivateApp() {
    log_.Record("ActivateApp");
}

void LocalAppEventsClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                       std::optional<SdkParams> parameters) {
    log_.Record("LogAppEvent", name, std::move(parameters), valueToSum);
}

void LocalAppEventsClient::OnFrame() {
    uint64_t frame = engine::Time::frameCount();
    std::vector<std::function<void()>> finished;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= frame) {
            finished.push_back(std::move(it->onInitComplete));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (finished.empty()) return;
    // Set before the callbacks run, so a callback that asks IsInitialized gets true.
    initialized_ = true;
    // taken out first: a completion may start another initialisation
    for (auto& callback : finished)
        if (callback) callback();
}

}  // namespace arena
