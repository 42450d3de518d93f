/*
 * Drives a GifRecorder on the manager's own object and carries one save from request to
 * announcement. SaveAndShareGif starts the save and subscribes to its two outcomes; the recorder's
 * notices are posted to the main thread, where OnGifSaved or OnGifFailed ends the subscription.
 * Success goes on to ShareLastSavedGif after a short delay, failure just closes the wait window.
 * The listener ids and the recorder handle are the state these steps share.
 */
#include "services/gif/GifManager.h"

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/render/Camera.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/AnalyticsManager.h"

namespace arena {

using namespace engine;

void GifManager::Awake() {
    _currentRecorder = gameObject()->AddComponent<GifRecorder>();
    if (!saveFolder_.empty()) _currentRecorder->SetSaveFolder(saveFolder_);
}

// Works before and after Awake: the folder is kept for the recorder still to be created and passed
// on at once to an existing one.
void GifManager::SetSaveFolder(std::filesystem::path folder) {
    saveFolder_ = std::move(folder);
    if (_currentRecorder) _currentRecorder->SetSaveFolder(saveFolder_);
}

std::optional<std::vector<TextureHandle>> GifManager::LastGifFrames() {
    // Absent means no recorder, which differs from an empty list of frames; unlike the other
    // operations this logs nothing.
    if (!_currentRecorder) return std::nullopt;
    return _currentRecorder->FrameTextures();
}

bool GifManager::HasRecorder(const char* operation) const {
    if (_currentRecorder) return true;
    // the recorder joins when the manager first becomes active; a call before that is the
    // caller's mistake, reported instead of followed through a missing recorder
    Log::Error(std::string("GifManager.") + operation + ": no recorder yet (the manager has not been active)");
    return false;
}

void GifManager::StartGif() {
    if (!HasRecorder("StartGif")) return;
    GifRecorder& recorder = *_currentRecorder;
    // 12 frames a second over 5 s is 60 frames. The material goes in as a raw pointer, so this
    // manager's shared_ptr remains its owner.
    recorder.Setup(Camera::main(), Material.get(), AutoAspect, GifWidth, GifHeight, 12, 5.0f, 0, 100, 12);
    recorder.Record();
}

void GifManager::StopGif() {
    if (HasRecorder("StopGif")) _currentRecorder->Pause();
}

void GifManager::Send(CatalogueEventId event) {
    // Without an AnalyticsManager the event is dropped silently, so sharing works without
    // analytics.
    if (auto* analytics = FindManager<AnalyticsManager>()) analytics->SendEvent(AnalyticsCatalogue::Build(event));
}

void GifManager::SaveAndShareGif() {
    if (!HasRecorder("SaveAndShareGif")) return;
    GifRecorder& recorder = *_currentRecorder;
    // Sent before the save is tried, so a refused save still counts as started.
    Send(StartedEvent);
    const int id = recorder.Save();
    if (id < 0) return;  // refused and logged by the recorder: no window to leave open

    // the notices arrive on the encoder's thread: they only carry the outcome to the main thread
    StopListening();
    MainThreadDispatcher::Poster toMain = World::Current().Service<MainThreadDispatcher>().poster();
    // The manager may be destroyed while the file is being written; the handle is tested on the
    // main thread and the outcome is then discarded.
    Handle<GifManager> self(this);
    savedListener_ = recorder.OnFileSaved().Add([toMain, self, id](int savedId, std::string fileName) {
        // Notices for other saves are ignored: while waiting for id 3, one for id 2 changes
        // nothing.
        if (savedId != id) return;
        toMain([self, id, fileName = std::move(fileName)]() mutable {
            if (self) self->OnGifSaved(id, std::move(fileName));
        });
    });
    failedListener_ = recorder.OnSaveFailed().Add([toMain, self, id](int failedId, std::string) {
        if (failedId != id) return;
        toMain([self, id] {
            if (self) self->OnGifFailed(id);
        });
    });

    const auto* localization = FindManager<LocalizationManager>();
    // Without a LocalizationManager the key itself is shown.
    OnWaitWindow.Invoke(true, localization ? localization->GetTranslation(WaitTextKey) : std::string(WaitTextKey));
}

void GifManager::OnGifSaved(int, std::string fileName) {
    StopListening();
    _lastSavedGifName = std::move(fileName);
    Invoke("ShareLastSavedGif", 0.1f, [this] { ShareLastSavedGif(); });
}

void GifManager::OnGifFailed(int) {
    StopListening();
    OnWaitWindow.Invoke(false, std::string());
}

// Subscribers run while the wait window is still open and can read lastSavedGifName. Analytics
// comes last, so an error from a back-end cannot keep the window open.
void GifManager::ShareLastSavedGif() {
    OnGifSavedAndShared.Invoke();
    OnWaitWindow.Invoke(false, std::string());
    Send(CompletedEvent);
}

// An id of 0 means not subscribed, which makes repeated calls harmless.
void GifManager::StopListening() {
    if (!_currentRecorder) return;
    if (savedListener_) _currentRecorder->OnFileSaved().Remove(savedListener_);
    if (failedListener_) _currentRecorder->OnSaveFailed().Remove(failedListener_);
    savedListener_ = failedListener_ = 0;
}

}  // namespace arena
