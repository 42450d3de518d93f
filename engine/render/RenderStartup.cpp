#include "engine/render/RenderStartup.h"

#include <chrono>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/platform/Window.h"

namespace engine {

RenderStartup::RenderStartup(Window& window, Options options) : window_(window), options_(std::move(options)) {
    thread_ = std::thread([this] { Run(); });
}

void RenderStartup::SetDeviceKnown(bool made) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (deviceKnown_) return;
        deviceKnown_ = true;
        deviceMade_ = made;
    }
    deviceKnownChanged_.notify_all();
}

bool RenderStartup::WaitForDevice() {
    std::unique_lock<std::mutex> lock(mutex_);
    deviceKnownChanged_.wait(lock, [this] { return deviceKnown_; });
    return deviceMade_;
}

void RenderStartup::Run() {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    if (!window_.CreateContext(&why)) {
        result_.error = why;
    } else {
        result_.contextMade = true;
        try {
            result_.device = RenderDevice::CreateGl(&why, options_.programCache);
            if (result_.device) {
                SetDeviceKnown(true);
                result_.renderer = std::make_unique<SceneRenderer>(*result_.device);
                result_.renderer->SetDrawToWindow(true);
                if (options_.width > 0 && options_.height > 0)
                    result_.renderer->Prewarm(options_.width, options_.height, options_.shadowMapSize);
            } else {
                result_.error = why;
            }
        } catch (const std::exception& e) {
            // nothing may escape a thread; the taker hears of it as no device
            result_.renderer.reset();
            result_.device.reset();
            result_.error = std::string("the renderer could not be made: ") + e.what();
        }
    }
    // no device: a waiter hears it now (once the device was made, this changes nothing)
    SetDeviceKnown(static_cast<bool>(result_.device));
    // the context moves to the thread that takes the result
    window_.LeaveThread();
    result_.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

RenderStartup::Result RenderStartup::Take() {
    if (thread_.joinable()) thread_.join();
    if (taken_) return {};
    taken_ = true;
    window_.MakeContextCurrent(true);
#ifdef __GLIBC__
    // what the driver and the compiler freed while starting stays in the thread's allocation
    // arena; give those pages back before the game runs (a few MB of peak memory, 0.1 ms)
    malloc_trim(0);
#endif
    return std::move(result_);
}

RenderStartup::~RenderStartup() {
    if (thread_.joinable()) thread_.join();
    if (taken_) return;
    window_.MakeContextCurrent(true);
    result_.renderer.reset();
    result_.device.reset();
}

}  // namespace engine
