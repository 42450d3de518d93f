#pragma once

#include <functional>
#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

/// The engine's drawing: a device and the scene renderer over it, run in the Render phase of
/// every frame at the Screen's size. Nothing is drawn until a device is attached (the windowed
/// player attaches the GL device, headless runs the null one). Kept per engine.
class RenderSystem {
public:
    static constexpr int kHookOrder = 100;

    /// The running engine's render system (created on first use).
    static RenderSystem& Get();
    /// Null without an engine or before a device was attached.
    static SceneRenderer* CurrentRenderer();

    /// Takes the device and draws every following frame with it; replaces an attached one.
    void Attach(std::unique_ptr<RenderDevice> device);
    /// The same with a renderer already made over `device` (RenderStartup makes both on another
    /// thread); a null renderer gets one made here.
    void Attach(std::unique_ptr<RenderDevice> device, std::unique_ptr<SceneRenderer> renderer);
    /// Drops the renderer and the device (before their GL context goes away).
    void Detach();
    /// While set, a frame is drawn only when the filter answers true, so a headless run that
    /// keeps a few frames (a GIF recording) draws only those; none draws every frame.
    void SetDrawFilter(std::function<bool()> filter) { drawFilter_ = std::move(filter); }

    RenderDevice* device() const { return device_.get(); }
    SceneRenderer* renderer() const { return renderer_.get(); }

    ~RenderSystem();

private:
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::function<bool()> drawFilter_;
    bool hooked_ = false;
};

}  // namespace engine
