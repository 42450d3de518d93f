#include "engine/render/RenderStartup.h"

#include <chrono>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/platform/Window.h"

namespace engine {

RenderStartup::RenderStartup(Window& window) : window_(window) {
    thread_ = std::thread([this] { Run(); });
}

void RenderStartup::Run() {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    if (!window_.CreateContext(&why)) {
        result_.error = why;
    } else {
        result_.contextMade = true;
        try {
            result_.device = RenderDevice::CreateGl(&why);
            if (result_.device) {
                result_.renderer = std::make_unique<SceneRenderer>(*result_.device);
                result_.renderer->SetDrawToWindow(true);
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
