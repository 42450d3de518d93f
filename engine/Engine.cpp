#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/object/Behaviour.h"
#include "engine/object/LayerMask.h"
#include "engine/object/SafeCall.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/object/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/PlayerLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/ColliderPointer.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterEngineComponents();

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (g_engine) throw std::logic_error("only one Engine may exist at a time");
    g_engine = this;
    try {
        // set every time: an earlier engine of this process may have pointed it elsewhere
        Resources::SetRoot(options_.assetsRoot.empty() ? Resources::defaultRoot() : options_.assetsRoot);
        Resources::ClearCache();
        LayerMask::Reload();
        RegisterEngineComponents();
        world_ = std::make_unique<World>();  // attaches its fresh clock to Time
        Time::state().fixedDeltaTime = options_.fixedDeltaTime;
        scenes_ = std::make_unique<SceneManager>();
        loop_ = std::make_unique<PlayerLoop>(*world_, *scenes_, FrameTiming{options_.deterministic, options_.frameSeconds});
        EventSystem* events = &Service<EventSystem>();
        AddHook(LoopPhase::Input, EventSystem::kHookOrder, [events] { events->Update(); });
        // the lower folders know neither the camera nor the interface; they are wired in here
        ColliderPointer& colliders = Service<ColliderPointer>();
        colliders.SetRaySource([](Vector2 screen) -> std::optional<Ray> {
            const Camera* camera = Camera::main();
            if (!camera) return std::nullopt;
            return camera->ScreenPointToRay(screen);
        });
        colliders.SetInterfaceTest([](Vector2 screen) { return EventSystem::IsPointerOverUIElement(screen); });
        Canvas::SetCameraPlacement([](const Behaviour& b) -> std::optional<Canvas::CameraPlacement> {
            const auto* camera = dynamic_cast<const Camera*>(&b);
            if (!camera) return std::nullopt;
            return Canvas::CameraPlacement{camera->pixelRect(), camera->depth};
        });
        // what other threads handed back runs first in the frame, before anything reads input
        MainThreadDispatcher* dispatcher = &Service<MainThreadDispatcher>();
        AddHook(LoopPhase::Input, -1000, [dispatcher] { dispatcher->RunPending(); });
        pauseSubscription_ = Application::SubscribePause([this](bool paused) { NotifyApplicationPause(paused); });
    } catch (...) {
        g_engine = nullptr;  // no destructor runs for a half-built engine
        throw;
    }
}

Engine::~Engine() {
    Application::UnsubscribePause(pauseSubscription_);
    // what was written to the store but not yet flushed (a pending debounced flush) survives
    Application::SaveStore();
    // objects first, then routines, then the subsystems newest first, once no object refers
    // to them (the world's own order)
    world_->Clear();
    loop_.reset();
    world_.reset();
    scenes_.reset();
    Resources::ClearCache();
    g_engine = nullptr;
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no Engine is running");
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::Step(int frames) {
    for (int i = 0; i < frames; ++i) loop_->RunFrame();
}

void Engine::NotifyApplicationPause(bool paused) {
    const auto& list = world_->behaviours();
    // behaviours added by a listener hear about the next change, not this one
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read anew on each turn, because an earlier listener may have destroyed this behaviour
        // and left its slot null.
        Behaviour* b = world_->behaviours()[i];
        if (b && b->isActiveAndEnabled()) SafeCall("OnApplicationPause", b->name(), [&] { b->OnApplicationPause(paused); });
    }
}

}  // namespace engine
