/*
 * Sets up off-screen drawing for a run without a visible window, then has the recorder write the
 * GIF. Open creates the window, then the device, then the draw filter. Begin starts the save and
 * leaves half of the result text; after one more engine step Finish waits for the save and
 * completes that text. The recorder's callbacks and Finish meet in a shared, locked Outcome.
 */
#include "app/HeadlessGif.h"

#include <cstdlib>
#include <mutex>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/gif/GifRecorder.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "services/gif/GifManager.h"

namespace arena {

struct HeadlessGif::Outcome {
    std::mutex mutex;
    bool saved = false, failed = false;
    std::string text;
};

std::unique_ptr<HeadlessGif> HeadlessGif::Open(std::string& why) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window is created, because SDL picks its driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowDesc desc;
    desc.width = 64, desc.height = 64;  // never shown: the scene draws into the renderer's target
    desc.vsync = false;
    desc.resizable = false;
    desc.gl = engine::GlApiFromEnvironment(nullptr);  // the window run names a bad value
    std::unique_ptr<HeadlessGif> gif(new HeadlessGif());
    gif->window_ = engine::Window::Create(desc, &why);
    if (!gif->window_) return nullptr;
    auto device = engine::RenderDevice::CreateGl(&why);
    if (!device) return nullptr;
    engine::RenderSystem& render = engine::RenderSystem::Get();
    render.Attach(std::move(device));
    render.SetDrawFilter([] { return engine::GifRecorder::AnyCaptureDue(); });
    return gif;
}

HeadlessGif::~HeadlessGif() {
    // This body runs before window_ is destroyed, so the device is detached while its GL context
    // still exists.
    if (engine::Engine::Exists()) {
        engine::RenderSystem::Get().SetDrawFilter(nullptr);
        engine::RenderSystem::Get().Detach();
    }
}

bool HeadlessGif::Begin(const std::filesystem::path& file, std::string& result) {
    GifManager* manager = FindManager<GifManager>();
    engine::GifRecorder* recorder = manager ? manager->currentRecorder() : nullptr;
    if (!recorder) {
        result = "the scene has no GIF manager";
        return false;
    }
    outcome_ = std::make_shared<Outcome>();
    // The callback holds its own reference to the Outcome instead of `this`, so it can still fire
    // after this object is gone.
    recorder->OnFileSaved().Add([outcome = outcome_](int, std::string) {
        std::lock_guard lock(outcome->mutex);
        outcome->saved = true;
    });
    recorder->OnSaveFailed().Add([outcome = outcome_](int, std::string error) {
        std::lock_guard lock(outcome->mutex);
        outcome->failed = true;
        outcome->text = std::move(error);
    });
    file_ = file;
    id_ = recorder->Save(file);
    if (id_ < 0) {
        result = "nothing was recorded";
        return false;
    }
    // The parenthesis stays open: Begin leaves "out.gif (400x400" and Finish adds ", 60 frames)".
    result = file.string() + " (" + std::to_string(recorder->width()) + "x" + std::to_string(recorder->height());
    return true;
}

bool HeadlessGif::Finish(std::string& result) {
    GifManager* manager = FindManager<GifManager>();
    engine::GifRecorder* recorder = manager ? manager->currentRecorder() : nullptr;
    if (!recorder) {
        result = "the scene went away before the GIF was saved";
        return false;
    }
    // Wait before locking: the callbacks take the same mutex, so holding it here could block the
    // save being waited for.
    recorder->WaitForSaves();
    std::lock_guard lock(outcome_->mutex);
    if (!outcome_->saved) {
        result = outcome_->failed ? outcome_->text : "the GIF was not saved";
        return false;
    }
    result += ", " + std::to_string(recorder->frames().size()) + " frames)";
    return true;
}

}  // namespace arena
