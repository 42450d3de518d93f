#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/reflect/DataAsset.h"

namespace arena {

/// The sound manager's design-time settings (the asset "SoundManagerSettings") plus the user's
/// volumes and mutes, which live in the key-value store, never in the asset.
class SoundManagerSettings : public engine::DataAsset {
public:
    static inline const char* MUSIC_VOLUME_KEY = "SM_MusicVolume";
    static inline const char* SOUND_VOLUME_KEY = "SM_SoundVolume";
    static inline const char* MUSIC_MUTE_KEY = "SM_MusicMute";
    static inline const char* SOUND_MUTE_KEY = "SM_SoundMute";

    /// Pause pausable sounds while the time scale is below 0.1.
    bool AutoPause = true;
    float MusicVolumeCorrection = 1.0f;
    float SoundVolumeCorrection = 1.0f;
    /// Seconds of every music fade in and fade out (unscaled time).
    float MusicFadeTime = 2.0f;
    std::shared_ptr<engine::AudioMixerGroup> MusicAudioMixerGroup;
    std::shared_ptr<engine::AudioMixerGroup> SoundAudioMixerGroup;
    /// Clips playable by their own names without loading.
    std::vector<std::shared_ptr<engine::AudioClip>> PreloadedLoadedClips;

    float _volumeMusic = 1.0f;
    float _volumeSound = 1.0f;
    bool _mutedMusic = false;
    bool _mutedSound = false;

    float GetMusicVolumeCorrected() const { return _volumeMusic * MusicVolumeCorrection; }
    float GetSoundVolumeCorrected() const { return _volumeSound * SoundVolumeCorrection; }

    /// Reads the four store keys (volumes default to 1, mutes are on only for the value 1).
    void LoadSettings();
    /// Writes all four keys and commits them; a failed commit is logged, the values stay set.
    void SaveSettings();

    template <class V>
    void Reflect(V& v) {
        v("AutoPause", AutoPause);
        v("MusicVolumeCorrection", MusicVolumeCorrection);
        v("SoundVolumeCorrection", SoundVolumeCorrection);
        v("MusicFadeTime", MusicFadeTime);
        v("MusicAudioMixerGroup", MusicAudioMixerGroup);
        v("SoundAudioMixerGroup", SoundAudioMixerGroup);
        v("PreloadedLoadedClips", PreloadedLoadedClips);
    }
};

}  // namespace arena
