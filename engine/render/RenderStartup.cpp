#include "engine/render/RenderStartup.h"

#include <chrono>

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
        result_.device = RenderDevice::CreateGl(&why);
        if (result_.device) {
            result_.renderer = std::make_unique<SceneRenderer>(*result_.device);
            result_.renderer->SetDrawToWindow(true);
        } else {
            result_.error = why;
        }
        // the context moves to the thread that takes the result
        window_.MakeContextCurrent(false);
    }
    result_.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

RenderStartup::Result RenderStartup::Take() {
    if (thread_.joinable()) thread_.join();
    if (taken_) return {};
    taken_ = true;
    window_.MakeContextCurrent(true);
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
