#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class Window;

/// Brings a window's graphics up on a thread of its own: the GL context (starting the driver is
/// most of the time a window takes to open), the GL device over it and the scene renderer, whose
/// shader programs are made then, and a warm-up of every pipeline the first frame draws with
/// (SceneRenderer::Prewarm). The caller sets the game up meanwhile, touching neither the window
/// nor anything of the render layer, then Take()s the result. The thread uses no engine state
/// (no World, Time, Resources or settings), so it cannot change what the game does.
class RenderStartup {
public:
    struct Options {
        /// The first frame's size in pixels; 0 skips the warm-up.
        int width = 0, height = 0;
        int shadowMapSize = 0;  ///< the shadow map the first frame uses (0: none)
        /// Where linked programs are kept between runs (RenderDevice::CreateGl); empty: none.
        std::filesystem::path programCache;
    };

    /// Starts the thread for a window made with Window::CreateWithoutContext. The renderer
    /// draws into the window (SetDrawToWindow) from its first frame.
    explicit RenderStartup(Window& window) : RenderStartup(window, Options{}) {}
    RenderStartup(Window& window, Options options);
    /// Waits for the thread; what was not taken is released with its context current here (and
    /// left current).
    ~RenderStartup();
    RenderStartup(const RenderStartup&) = delete;
    RenderStartup& operator=(const RenderStartup&) = delete;

    struct Result {
        std::unique_ptr<RenderDevice> device;
        std::unique_ptr<SceneRenderer> renderer;  ///< over `device`; null when `device` is
        std::string error;  ///< one line when there is no device (no context, or below GL 3.3)
        bool contextMade = false;  ///< false: the window got no GL context at all
        double milliseconds = 0;  ///< how long the thread took
    };
    /// Waits until the thread knows whether there will be a device (the context and the device
    /// are made before the renderer and its warm-up): true if there will be.
    bool WaitForDevice();
    /// Waits for the thread and hands over what it made, the context now current on the
    /// calling thread, and memory freed while starting returned to the system. Once.
    Result Take();

private:
    void Run();
    void SetDeviceKnown(bool made);

    Window& window_;
    Options options_;
    Result result_;
    std::mutex mutex_;
    std::condition_variable deviceKnownChanged_;
    bool deviceKnown_ = false, deviceMade_ = false;
    std::thread thread_;
    bool taken_ = false;
};

}  // namespace engine
