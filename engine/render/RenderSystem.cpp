/*
 * Owns the device and the scene renderer over it, and draws with them from a hook in the World's
 * Render phase. Attach replaces the pair and adds the hook the first time; the hook looks at the
 * members anew each frame, so it idles after Detach and picks up a later pair.
 */
#include "engine/render/RenderSystem.h"

#include "engine/object/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

/// Whether a device's description names one of the software rasterisers of the GL drivers.
bool NamesSoftwareRasterizer(const std::string& description) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (description.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace

RenderSystem& RenderSystem::Get() { return World::Current().Service<RenderSystem>(); }

SceneRenderer* RenderSystem::CurrentRenderer() {
    World* world = World::CurrentOrNull();
    // FindService rather than Service, so that merely asking does not create a render system.
    auto* system = world ? world->FindService<RenderSystem>() : nullptr;
    return system ? system->renderer() : nullptr;
}

void RenderSystem::Attach(std::unique_ptr<RenderDevice> device) { Attach(std::move(device), nullptr); }

void RenderSystem::Attach(std::unique_ptr<RenderDevice> device, std::unique_ptr<SceneRenderer> renderer) {
    // Runs before the null check, so attaching a null device amounts to detaching.
    Detach();
    device_ = std::move(device);
    if (!device_) return;
    QualitySettings::set_softwareRasterizer(NamesSoftwareRasterizer(device_->description()));
    renderer_ = renderer ? std::move(renderer) : std::make_unique<SceneRenderer>(*device_);
    // The hook outlives Detach; adding another on a second Attach would draw each frame twice.
    if (!hooked_) {
        hooked_ = true;
        World::Current().AddHook(LoopPhase::Render, kHookOrder, [this] {
            if (renderer_ && (!drawFilter_ || drawFilter_())) renderer_->Render(Screen::width(), Screen::height());
        });
    }
}

void RenderSystem::Detach() {
    // The renderer is built over a reference to the device, so it has to go first.
    renderer_.reset();
    device_.reset();
}

RenderSystem::~RenderSystem() { Detach(); }

}  // namespace engine
