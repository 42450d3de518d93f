/*
 * Records rendered frames into a ring in main memory and encodes copies of that ring on worker
 * threads. LateUpdate counts game time and marks a capture as due; AfterRender turns that into a
 * kept frame; the next BeforeRender copies it and starts its read-back; Collect moves finished
 * reads into the ring. Save merely switches the state, and the following AfterRender waits for the
 * outstanding reads and starts the worker. The flags and the pending queue carry a frame between
 * these steps, so their order around the renderer's drawing matters.
 */
#include "engine/gif/GifRecorder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "engine/object/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// the live recorders of a world, stepped by one hook after the renderer's
struct LiveRecorders {
    std::vector<GifRecorder*> list;
};

// The first call in a world creates the list and adds both hooks, and later calls find the service
// and return early, so the hooks are added once per world however many recorders it has.
LiveRecorders& Live() {
    World& world = World::Current();
    if (auto* live = world.FindService<LiveRecorders>()) return *live;
    LiveRecorders* live = &world.Service<LiveRecorders>();
    auto each = [live](void (GifRecorder::*step)(SceneRenderer&)) {
        SceneRenderer* renderer = RenderSystem::CurrentRenderer();
        if (!renderer) return;
        auto recorders = live->list;  // a recorder may go while another saves
        for (GifRecorder* r : recorders)
            if (std::find(live->list.begin(), live->list.end(), r) != live->list.end()) (r->*step)(*renderer);
    };
    world.AddHook(LoopPhase::Render, RenderSystem::kHookOrder - 10, [each] { each(&GifRecorder::BeforeRender); });
    world.AddHook(LoopPhase::Render, RenderSystem::kHookOrder + 10, [each] { each(&GifRecorder::AfterRender); });
    return *live;
}

// Keeps names apart when two saves start within the same second, where the time stamp alone would
// be equal.
std::atomic<int> g_nameCounter{0};

std::string GeneratedName() {
    // file names only: the game's own state never reads the wall clock
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return std::string(stamp) + "-" + std::to_string(g_nameCounter.fetch_add(1) + 1) + ".gif";
}

}  // namespace

// Counts the workers still running. Each worker holds its own shared pointer to this, so the mutex
// stays valid while a detached thread is letting go of it, even if the recorder is destroyed at
// that moment.
struct GifRecorder::Saves {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
};

GifRecorder::GifRecorder() : notices_(std::make_shared<Notices>()), saves_(std::make_shared<Saves>()) {
    Live().list.push_back(this);
}

GifRecorder::~GifRecorder() {
    // a save still encoding finishes first, so no file is left half written
    WaitForSaves();
    if (World* world = World::CurrentOrNull())
        if (auto* live = world->FindService<LiveRecorders>()) std::erase(live->list, this);
    DropDeviceObjects();
}

void GifRecorder::Setup(Camera* camera, Material* material, bool autoAspect, int width, int height,
                        int framesPerSecond, float bufferSeconds, int repeat, int quality,
                        int framesPerColorSample) {
    camera_ = camera;
    material_ = material;
    autoAspect_ = autoAspect;
    width_ = std::clamp(width, 1, 4096);
    height_ = std::clamp(height, 1, 4096);
    framesPerSecond_ = std::clamp(framesPerSecond, 1, 100);
    // 5 seconds at 12 frames per second give 60 frames. A very short buffer such as 0.01 s rounds
    // to 0 and is raised to 1, so the ring can hold at least one frame.
    maxFrames_ = std::max(1, static_cast<int>(std::lround(bufferSeconds * framesPerSecond_)));
    encode_ = GifEncodeOptions{};
    encode_.framesPerSecond = framesPerSecond_;
    encode_.repeat = repeat;
    encode_.quality = quality;
    encode_.framesPerColorSample = framesPerColorSample;
    encode_.rowsBottomUp = true;
    frames_.clear();
    // Reads started under the old settings are cancelled, otherwise their frames would join the
    // cleared ring.
    if (device_)
        for (const Pending& p : pending_) device_->CancelRead(p.read);
    pending_.clear();
    sinceCapture_ = 0;
    captureDue_ = false;
    copyPending_ = false;
    // A save that is waiting keeps its state until AfterRender has dealt with it, and the recorder
    // then becomes Paused through resumeState_.
    if (state_ != GifRecorderState::PreProcessing) state_ = GifRecorderState::Paused;
    resumeState_ = GifRecorderState::Paused;
}

// While a save is being prepared, the request goes into resumeState_ and takes effect when
// StartEncoding restores the state.
void GifRecorder::Record() {
    if (state_ == GifRecorderState::PreProcessing) resumeState_ = GifRecorderState::Recording;
    else state_ = GifRecorderState::Recording;
}

void GifRecorder::Pause() {
    if (state_ == GifRecorderState::PreProcessing) resumeState_ = GifRecorderState::Paused;
    else if (state_ == GifRecorderState::Recording) state_ = GifRecorderState::Paused;
}

std::filesystem::path GifRecorder::saveFolder() const {
    return saveFolder_.empty() ? Application::persistentDataPath() / "gifs" : saveFolder_;
}

int GifRecorder::Save(const std::filesystem::path& file) {
    if (state_ == GifRecorderState::PreProcessing) {
        Log::Error("Attempting to save during the pre-processing step.");
        return -1;
    }
    // A frame still being read back, or marked but not yet copied, counts as recorded, because
    // AfterRender collects it before encoding.
    if (frames_.empty() && pending_.empty() && !copyPending_) {
        Log::Error("Nothing to save. Maybe you forgot to start the recorder ?");
        return -1;
    }
    resumeState_ = state_;
    state_ = GifRecorderState::PreProcessing;
    // AfterRender returns early while pre-processing, so a capture left due here would be taken on
    // some later frame instead.
    captureDue_ = false;
    saveFile_ = file.empty() ? saveFolder() / GeneratedName() : file;
    saveId_ = nextId_++;
    return saveId_;
}

void GifRecorder::LateUpdate() {
    if (state_ != GifRecorderState::Recording) return;
    const Camera* camera = camera_.get();
    if (!camera || !camera->isActiveAndEnabled()) return;
    sinceCapture_ += Time::deltaTime();
    const double interval = 1.0 / framesPerSecond_;
    // The small allowance keeps a sum of frame times that falls short by rounding alone from
    // delaying the capture by a whole frame.
    if (sinceCapture_ + 1e-9 < interval) return;
    // Keeps the remainder so the rate does not drift, and skips intervals missed in a long frame.
    // At 12 frames per second, a sum of 0.2 s is past two intervals of 0.083 s: one capture is
    // made and about 0.033 s is carried over.
    sinceCapture_ = std::fmod(sinceCapture_, interval);
    captureDue_ = true;
    // a renderer drawing straight into the window draws this frame into its target instead
    if (SceneRenderer* renderer = RenderSystem::CurrentRenderer()) renderer->CaptureNextFrame();
}

bool GifRecorder::AnyCaptureDue() {
    World* world = World::CurrentOrNull();
    auto* live = world ? world->FindService<LiveRecorders>() : nullptr;
    return live && std::any_of(live->list.begin(), live->list.end(), [](const GifRecorder* r) { return r->captureDue_; });
}

void GifRecorder::BeforeRender(SceneRenderer& renderer) {
    // the frame kept last time is copied now, a frame later, when the driver has drawn it, and
    // before this frame's drawing replaces it in the target
    if (copyPending_) CopyKeptFrame(renderer);
}

void GifRecorder::AfterRender(SceneRenderer& renderer) {
    RenderDevice& device = renderer.device();
    // Targets, reads and textures of the former device mean nothing to the new one, so they are
    // dropped before anything below uses them. The ring is plain memory and stays.
    if (device_ != &device) {
        DropDeviceObjects();
        device_ = &device;
    }
    if (state_ == GifRecorderState::PreProcessing) {
        if (copyPending_) CopyKeptFrame(renderer);
        // Waiting here puts the last recorded frames into the ring before StartEncoding copies it.
        Collect(device, true);
        StartEncoding();
        return;
    }
    Collect(device, false);
    if (!captureDue_) return;
    captureDue_ = false;
    if (!renderer.lastFrameInTarget() || renderer.frameWidth() <= 0 || renderer.frameHeight() <= 0) return;
    copyPending_ = true;
    device.Flush();  // so the driver starts on the kept frame now
}

// Scales the renderer's kept frame into target_, applies the material if there is one, and queues
// the read-back. The flag is cleared first, so a frame that cannot be copied is dropped and not
// tried again.
void GifRecorder::CopyKeptFrame(SceneRenderer& renderer) {
    copyPending_ = false;
    RenderDevice& device = renderer.device();
    if (device_ != &device || renderer.frameWidth() <= 0 || renderer.frameHeight() <= 0) return;
    int w = width_, h = height_;
    if (autoAspect_) {
        const Camera* camera = camera_.get();
        const float aspect = camera ? camera->aspect()
                                    : static_cast<float>(renderer.frameWidth()) / renderer.frameHeight();
        // A width of 400 with a 16:9 camera gives a height of 225. The lower bound on the aspect
        // avoids a division by zero, and the clamp keeps the height within the range Setup allows.
        h = std::clamp(static_cast<int>(std::lround(w / std::max(aspect, 1e-3f))), 1, 4096);
    }
    if (!target_ || targetWidth_ != w || targetHeight_ != h) {
        Collect(device, true);  // reads of the old target end before it goes
        if (target_) device.DestroyRenderTarget(target_);
        RenderTargetDesc desc;
        desc.width = w, desc.height = h, desc.depth = false;
        target_ = device.CreateRenderTarget(desc);
        targetWidth_ = w, targetHeight_ = h;
    }
    device.CopyTarget(renderer.frameTarget(), renderer.frameWidth(), renderer.frameHeight(), target_, w, h);
    RenderTargetHandle kept = target_;
    // If the pass returns no target, the plain copy is read back instead.
    if (material_)
        if (RenderTargetHandle drawn = framePass_.Apply(device, renderer.materials(), *material_, target_, w, h))
            kept = drawn;
    if (ReadbackHandle read = device.StartRead(kept, w, h)) pending_.push_back({read, w, h});
}

// Moves finished reads into the ring, oldest first, and stops at the first one that is not ready,
// so frames keep their order in time. With `wait` set, FinishRead is asked to block for each.
void GifRecorder::Collect(RenderDevice& device, bool wait) {
    // reads finish in order; a third one waiting means the GPU is far behind, so wait then
    while (!pending_.empty()) {
        const Pending p = pending_.front();
        // a full ring hands its oldest frame's memory to the new one
        std::vector<uint8_t> pixels;
        // Memory is reused only when the new frame has the ring's size; on a size change Keep
        // clears the ring anyway.
        const bool full = static_cast<int>(frames_.size()) >= maxFrames_ && p.width == width_ && p.height == height_;
        if (full) pixels = std::move(frames_.front());
        if (!device.FinishRead(p.read, pixels, wait || pending_.size() > 2)) {
            // The read was not ready, so the oldest frame gets back the pixels that were moved out
            // of it and the ring is whole again.
            if (full) frames_.front() = std::move(pixels);
            break;
        }
        if (full) frames_.pop_front();
        pending_.pop_front();
        Keep(std::move(pixels), p.width, p.height);
    }
}

void GifRecorder::Keep(std::vector<uint8_t> pixels, int width, int height) {
    if (width != width_ || height != height_) {
        // the size changed (auto aspect after a resize): frames of two sizes make no GIF
        frames_.clear();
        // From here width_ and height_ describe every frame in the ring, which the encoder options
        // and FrameTextures rely on.
        width_ = width, height_ = height;
    }
    while (static_cast<int>(frames_.size()) >= maxFrames_) frames_.pop_front();
    frames_.push_back(std::move(pixels));
}

void GifRecorder::StartEncoding() {
    // Restored before the empty check, so a save that finds no frames does not leave the recorder
    // stuck in pre-processing.
    state_ = resumeState_;
    if (frames_.empty()) {
        Log::Error("Nothing to save. Maybe you forgot to start the recorder ?");
        return;
    }
    // The worker gets its own copy of the pixels, so recording can go on changing the ring while
    // the file is encoded.
    auto frames = std::make_shared<std::vector<std::vector<uint8_t>>>(frames_.begin(), frames_.end());
    GifEncodeOptions options = encode_;
    options.width = width_, options.height = height_;
    const int id = saveId_;
    std::filesystem::path file = saveFile_;
    {
        std::lock_guard lock(saves_->mutex);
        // Raised before the thread exists, so a WaitForSaves right after this cannot miss the new
        // save.
        ++saves_->running;
    }
    // the failure's log line is written on the main thread: log listeners may touch the scene
    MainThreadDispatcher::Poster toMain = World::Current().Service<MainThreadDispatcher>().poster();
    // The worker captures copies and shared pointers but not the recorder itself, so it touches
    // none of the recorder's own fields.
    std::thread([frames, options, id, file, toMain, notices = notices_, saves = saves_] {
        std::string error;
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        // When the folder cannot be made, the comma expression fills in the error and yields
        // false, and the encoder is not run.
        const bool ok = ec ? (error = file.parent_path().string() + ": " + ec.message(), false)
                           : GifEncoder::Write(*frames, options, file, &error);
        if (ok) {
            notices->saved.Dispatch(id, file.string());
        } else {
            toMain([error] { Log::Error("GIF not saved: " + error); });
            notices->failed.Dispatch(id, error);
        }
        // The count drops after the listeners have been told, so WaitForSaves returns once their
        // calls are over too.
        std::lock_guard lock(saves->mutex);
        --saves->running;
        saves->changed.notify_all();
    }).detach();
}

// Blocks the calling thread. A listener must not call it from a save's notice, since that save
// still counts as running and the wait would never end.
void GifRecorder::WaitForSaves() {
    std::unique_lock lock(saves_->mutex);
    saves_->changed.wait(lock, [&] { return saves_->running == 0; });
}

// Texture i shows frame i of the ring. The textures are kept and refilled on each call, so a
// handle from an earlier call may show a different frame afterwards, or be destroyed if the ring
// has shrunk.
std::vector<TextureHandle> GifRecorder::FrameTextures() {
    if (!device_) return {};
    while (textures_.size() > frames_.size()) {
        device_->DestroyTexture(textures_.back());
        textures_.pop_back();
    }
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (i == textures_.size()) {
            TextureDesc desc;
            desc.width = width_, desc.height = height_;
            textures_.push_back(device_->CreateTexture(desc));
        }
        device_->UpdateTexture(textures_[i], 0, 0, width_, height_, frames_[i].data());
    }
    return textures_;
}

void GifRecorder::DropDeviceObjects() {
    if (!device_) return;
    // the device may be gone already when the render system was detached before us
    RenderSystem* system = nullptr;
    if (World* world = World::CurrentOrNull()) system = world->FindService<RenderSystem>();
    // Only the pointers are compared, so a device that no longer exists is not touched; its
    // handles are just forgotten below.
    if (system && system->device() == device_) {
        for (const Pending& p : pending_) device_->CancelRead(p.read);
        for (TextureHandle t : textures_) device_->DestroyTexture(t);
        if (target_) device_->DestroyRenderTarget(target_);
        framePass_.Release(*device_);
    }
    framePass_.Forget();
    pending_.clear();
    textures_.clear();
    target_ = {};
    targetWidth_ = targetHeight_ = 0;
    device_ = nullptr;
}

}  // namespace engine
