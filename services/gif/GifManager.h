#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IBaseManager.h"
#include "engine/gif/GifRecorder.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "services/analytics/AnalyticsCatalogue.h"

namespace arena {

/// Keeps a rolling recording of what the main camera shows and turns it into a GIF on request,
/// holding the wait window open while the file is written, then announcing it. Placed beside
/// the registry at design time; the recorder joins its object when it first becomes active.
///
/// The wait window belongs to the ui side: OnWaitWindow(true, text) asks for the BlockWindow
/// with that description, OnWaitWindow(false, "") for closing it (a WindowPresenter shows it).
/// The recorder's completion arrives on its worker thread; only the file name and the step to
/// run next cross to the main thread there (engine MainThreadDispatcher), and the final step
/// runs 0.1 s of game time after that. A refused save opens no window; a failed one closes it
/// and sends no completion. Before the first activation there is no recorder: the operations
/// then log an error and do nothing.
class GifManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "GifManager"; }

    static constexpr const char* WaitTextKey = "VimboCore.Gif.Share.Wait";
    static constexpr CatalogueEventId StartedEvent = CatalogueEventId::ReplayShareStarted;
    static constexpr CatalogueEventId CompletedEvent = CatalogueEventId::ReplayShareCompleted;

    /// Raised on the main thread when a saved GIF is ready to share.
    engine::Event<> OnGifSavedAndShared;
    engine::Event<bool, const std::string&> OnWaitWindow;

    std::shared_ptr<engine::Material> Material;
    bool AutoAspect = false;
    int32_t GifWidth = 400;
    int32_t GifHeight = 400;

    /// The buffered frames as textures, oldest first; none without a recorder.
    std::optional<std::vector<engine::TextureHandle>> LastGifFrames();
    /// Sets the recorder up for the main camera (12 fps, 5 s, looping, quality 100, a palette
    /// per 12 frames) and starts or restarts recording.
    void StartGif();
    /// Pauses; the buffered frames remain.
    void StopGif();
    /// Sends "share:replay:started", starts the save and opens the wait window.
    void SaveAndShareGif();

    engine::GifRecorder* currentRecorder() const { return _currentRecorder.get(); }
    const std::string& lastSavedGifName() const { return _lastSavedGifName; }
    /// Where generated GIF names go (the recorder's default: `<data folder>/gifs`).
    void SetSaveFolder(std::filesystem::path folder);

    template <class V>
    void Reflect(V& v) {
        v("Material", Material);
        v("AutoAspect", AutoAspect);
        v("GifWidth", GifWidth);
        v("GifHeight", GifHeight);
    }

protected:
    void Awake() override;

private:
    /// Main thread, once the worker reported the file.
    void OnGifSaved(int id, std::string fileName);
    void OnGifFailed(int id);
    void ShareLastSavedGif();
    void Send(CatalogueEventId event);
    bool HasRecorder(const char* operation) const;
    void StopListening();

    engine::Handle<engine::GifRecorder> _currentRecorder;
    std::string _lastSavedGifName;
    std::filesystem::path saveFolder_;
    int savedListener_ = 0, failedListener_ = 0;
};

}  // namespace arena
