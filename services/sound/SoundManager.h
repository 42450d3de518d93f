#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IBaseManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "services/sound/MusicPlayer.h"
#include "services/sound/PreloadedClip.h"
#include "services/sound/SMMusic.h"
#include "services/sound/SMMusicFadingOut.h"
#include "services/sound/SMSound.h"
#include "services/sound/SoundManagerSettings.h"

namespace arena {

/// Short sounds and one music track for the whole application. It is placed beside the registry
/// at design time (never added by code); callers test for it with HasManager first.
///
/// Sounds by name come from "SoundManager/Sounds/<name>" and load in the background, one load at a
/// time, unless preloaded (settings or LoadSound). Each accepted sound plays on its own source on
/// a child object "Sound: <name>", removed (at most one per frame) once it has finished. A
/// request is refused, with an information line, when 9 sounds of that name or 17 sounds in all
/// are listed. Pausable sounds stop while the listener is paused (automatically while the time
/// scale is below 0.1 when AutoPause is on); interface sounds and music keep playing.
///
/// Music ("SoundManager/Music/<name>", loaded at once) loops on a child "Music: <name>"; a new
/// track fades in while the old one fades out, both over MusicFadeTime unscaled seconds (the
/// MusicPlayer does this). Volumes and mutes are stored under "SM_MusicVolume",
/// "SM_SoundVolume", "SM_MusicMute" and "SM_SoundMute". Problems are logged as information,
/// never raised; a settings asset that cannot be loaded for any reason leaves the construction
/// values in place, so the manager always has settings, also when its creation step failed.
class SoundManager : public engine::Behaviour, public IBaseManager {
public:
    static inline const std::string SOUND_MANAGER_FOLDER = "SoundManager/";
    static inline const std::string MUSIC_FOLDER = "Music/";
    static inline const std::string SOUNDS_FOLDER = "Sounds/";
    static constexpr int MAX_DUPLICATES = 9;
    static constexpr int MAX_SOUNDS = 17;
    static constexpr int SOUND_PRIORITY = 128;
    static constexpr int MUSIC_PRIORITY = 0;

    const char* TypeName() const override { return "SoundManager"; }

    /// Registers the settings asset type; scene loading needs it before the first manager wakes.
    static void RegisterAssetTypes();

    std::shared_ptr<SMSound> PlaySound(const std::string& name);
    std::shared_ptr<SMSound> PlaySoundUI(const std::string& name);
    std::shared_ptr<SMSound> PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    std::shared_ptr<SMSound> PlaySoundUI(const std::shared_ptr<engine::AudioClip>& clip);
    /// Plays by name after `delay` seconds: game seconds when pausable (so it waits while the
    /// time scale is 0), real seconds otherwise. Zero or less plays at once.
    void PlaySoundWithDelay(const std::string& name, float delay, bool pausable);
    /// A sound still loading stops loading (and frees the loading slot); a playing one stops.
    /// The handle is removed by the per-frame removal.
    void Stop(SMSound& smSound);
    void StopAllPausableSounds();

    void PlayMusic(const std::string& name);
    void StopMusic();

    void LoadSound(const std::string& name);
    void UnloadSound(const std::string& name, bool force);

    /// Pause and resume pausable sounds by hand; nothing while AutoPause is on.
    void Pause();
    void UnPause();

    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return _settings->_volumeMusic; }
    void SetMusicMuted(bool muted);
    bool GetMusicMuted() const { return _settings->_mutedMusic; }
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return _settings->_volumeSound; }
    void SetSoundMuted(bool muted);
    bool GetSoundMuted() const { return _settings->_mutedSound; }
    const std::shared_ptr<SoundManagerSettings>& GetSettings() const { return _settings; }

    /// The listed sounds in request order (tests, diagnostics).
    const std::vector<std::shared_ptr<SMSound>>& sounds() const { return _sounds; }
    const std::optional<SMMusic>& music() const { return _music.music(); }
    const std::vector<SMMusicFadingOut>& musicFadingsOut() const { return _music.fadingsOut(); }
    const std::string& currentMusicName() const { return _music.currentName(); }
    bool loadingInProgress() const { return _loadingInProgress; }
    const std::unordered_map<std::string, PreloadedClip>& preloadedClips() const { return _preloadedClips; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::shared_ptr<SMSound> PlaySoundInternal(const std::string& soundName, bool pausable);
    std::shared_ptr<SMSound> PlaySoundClipInternal(const std::shared_ptr<engine::AudioClip>& clip, bool pausable);
    /// Steps 4 to 7 of a request: the child object and its source, listed. Null when refused.
    std::shared_ptr<SMSound> CreateSound(const std::string& name, bool pausable);
    engine::Routine LoadingRoutine(std::shared_ptr<SMSound> sound, std::string soundName);
    engine::Routine DelayRoutine(std::string name, float delay, bool pausable);
    bool IsFinished(const SMSound& sound) const;
    void ApplySoundVolume();
    void ApplySoundMute();

    // the construction values until the asset is loaded: never null
    std::shared_ptr<SoundManagerSettings> _settings = std::make_shared<SoundManagerSettings>();
    std::vector<std::shared_ptr<SMSound>> _sounds;
    std::unordered_map<std::string, PreloadedClip> _preloadedClips;
    MusicPlayer _music;
    bool _loadingInProgress = false;
};

}  // namespace arena
