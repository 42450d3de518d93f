#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gif/GifEncoder.h"
#include "engine/gif/GifFramePass.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/platform/ListenerList.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
class Material;
class RenderDevice;
class SceneRenderer;

enum class GifRecorderState { Idle, Recording, Paused, PreProcessing };

/// Keeps the last seconds of what a camera shows as a ring of frames and saves them as a GIF.
///
/// While recording, every 1/fps seconds of game time the frame the renderer drew is copied,
/// scaled, into an off-screen target of the configured size (just before the next frame is
/// drawn) and read back asynchronously (RenderDevice::StartRead); the pixels join the ring a
/// frame or two later, without the frame waiting for the GPU. With a material set, the copy is
/// drawn through it first (GifFramePass) and that is what the ring keeps. The null device takes
/// the same path with black frames. The ring holds round(bufferSeconds * fps) frames; older
/// ones drop out.
///
/// Save first finishes the reads still on their way (the pre-processing step, one frame later),
/// then encodes a copy of the ring on a worker thread of its own, writing the file through a
/// temporary name. Its outcome arrives on that worker thread: OnFileSaved(id, path) or
/// OnSaveFailed(id, message); listeners must not touch engine state there (post to the main
/// thread, engine/platform/MainThreadDispatcher). A failure is also logged once, on the main
/// thread at the start of a later frame.
class GifRecorder : public Behaviour {
public:
    GifRecorder();
    ~GifRecorder() override;

    const char* TypeName() const override { return "GifRecorder"; }

    /// Takes the settings and clears the ring; the state becomes Paused (Record starts it).
    /// `autoAspect` derives the height from the camera's aspect at each capture's target.
    void Setup(Camera* camera, Material* material, bool autoAspect, int width, int height,
               int framesPerSecond, float bufferSeconds, int repeat, int quality,
               int framesPerColorSample);
    void Record();
    /// Keeps the ring.
    void Pause();

    /// Starts a save of the ring to `file`, or to a new name (UTC time and a counter) in
    /// saveFolder() when empty. Returns the save's id, or -1 when refused: nothing recorded
    /// yet, or an earlier save still pre-processing (both logged, no file written).
    int Save(const std::filesystem::path& file = {});

    GifRecorderState state() const { return state_; }
    /// The buffered frames, oldest first, RGBA rows bottom-up, width() x height() each.
    const std::deque<std::vector<uint8_t>>& frames() const { return frames_; }
    /// The buffered frames as textures of the attached device, oldest first (made or refreshed
    /// now); empty without a device.
    std::vector<TextureHandle> FrameTextures();
    int width() const { return width_; }
    int height() const { return height_; }
    int maxFrames() const { return maxFrames_; }
    Material* material() const { return material_; }

    /// Where generated names go: `<persistent data folder>/gifs` unless set.
    std::filesystem::path saveFolder() const;
    void SetSaveFolder(std::filesystem::path folder) { saveFolder_ = std::move(folder); }

    ListenerList<int, std::string>& OnFileSaved() { return notices_->saved; }
    ListenerList<int, std::string>& OnSaveFailed() { return notices_->failed; }

    /// Waits for every save this recorder started to end (tests, the end of a headless run).
    void WaitForSaves();

    /// Whether a live recorder of the running world keeps this frame (RenderSystem's draw filter).
    static bool AnyCaptureDue();

    /// Engine side, around the renderer's drawing: a frame kept is marked after it was drawn
    /// and copied into the recorder's target before the next one is drawn (by then the driver
    /// has finished it), its read-back started then and collected a frame or two later.
    void BeforeRender(SceneRenderer& renderer);
    void AfterRender(SceneRenderer& renderer);

protected:
    void LateUpdate() override;

private:
    struct Pending {
        ReadbackHandle read;
        int width = 0, height = 0;
    };
    struct Notices {
        ListenerList<int, std::string> saved;
        ListenerList<int, std::string> failed;
    };
    struct Saves;

    void Collect(RenderDevice& device, bool wait);
    void CopyKeptFrame(SceneRenderer& renderer);
    void Keep(std::vector<uint8_t> pixels, int width, int height);
    void StartEncoding();
    void DropDeviceObjects();

    Handle<Camera> camera_;
    Material* material_ = nullptr;
    bool autoAspect_ = false;
    int width_ = 400, height_ = 400;
    int framesPerSecond_ = 12;
    int maxFrames_ = 60;
    GifEncodeOptions encode_;
    GifRecorderState state_ = GifRecorderState::Idle;
    GifRecorderState resumeState_ = GifRecorderState::Paused;
    double sinceCapture_ = 0;
    bool captureDue_ = false;
    bool copyPending_ = false;  // the last drawn frame is kept and waits to be copied

    std::deque<std::vector<uint8_t>> frames_;
    std::deque<Pending> pending_;
    RenderDevice* device_ = nullptr;  // the device target_, pending_ and textures_ belong to
    RenderTargetHandle target_;
    int targetWidth_ = 0, targetHeight_ = 0;
    GifFramePass framePass_;
    std::vector<TextureHandle> textures_;

    std::filesystem::path saveFolder_;
    std::filesystem::path saveFile_;
    int saveId_ = 0;
    int nextId_ = 1;
    std::shared_ptr<Notices> notices_;
    std::shared_ptr<Saves> saves_;
};

}  // namespace engine
