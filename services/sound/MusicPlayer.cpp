/*
 * Keeps one looping track in _music and the tracks it replaced in _musicFadingsOut. Play hands the
 * old track to Stop, which queues it with the volume it has at that moment, then builds a new
 * source that starts silent. The fades advance only through Update, which takes the caller's
 * unscaled frame time and destroys the object of each finished fade-out. Fade times are copied
 * from the settings when a fade starts, so a later change leaves running fades alone.
 */
#include "services/sound/MusicPlayer.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SerializationError.h"
#include "services/sound/SoundManager.h"

namespace arena {

using namespace engine;

void MusicPlayer::Play(const std::string& name, Transform* parent, const SoundManagerSettings& settings) {
    if (name.empty()) {
        Log::Info("Music empty or null");
        return;
    }
    if (name == _currentMusicName) {
        Log::Info("Music already playing: " + name);
        return;
    }
    // Stop clears the current name, so the new one must be set after it. It is set before the
    // load, so a name whose clip is missing also counts as already playing.
    Stop(settings);
    _currentMusicName = name;
    std::shared_ptr<AudioClip> clip;
    try {
        clip = Resources::Load<AudioClip>(SoundManager::SOUND_MANAGER_FOLDER + SoundManager::MUSIC_FOLDER + name);
    } catch (const SerializationError& e) {
        Log::Info(std::string("Music not loaded: ") + e.what());
    }
    GameObject* holder = GameObject::Create("Music: " + name, parent);
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_outputAudioMixerGroup(settings.MusicAudioMixerGroup);
    source->set_loop(true);
    source->set_priority(SoundManager::MUSIC_PRIORITY);
    source->set_mute(settings._mutedMusic);
    source->set_ignoreListenerPause(true);
    source->set_clip(clip);
    source->Play();
    source->set_volume(0.0f);
    SMMusic music;
    music.Source = Handle<AudioSource>(source);
    music.FadingIn = true;
    music.TargetVolume = settings.GetMusicVolumeCorrected();
    music.Timer = 0.0f;
    music.FadingTime = settings.MusicFadeTime;
    _music = music;
}

void MusicPlayer::Stop(const SoundManagerSettings& settings) {
    _currentMusicName.clear();
    if (!_music) return;
    SMMusicFadingOut out;
    out.Source = _music->Source;
    out.Timer = 0.0f;
    out.FadingTime = settings.MusicFadeTime;
    // Taken from the source, not from TargetVolume: a track halfway through fading in to 0.8
    // starts its way out at 0.4, without a jump.
    out.StartVolume = _music->Source ? _music->Source->volume() : 0.0f;
    _musicFadingsOut.push_back(out);
    _music.reset();
}

void MusicPlayer::Update(float unscaledDeltaTime) {
    for (auto it = _musicFadingsOut.begin(); it != _musicFadingsOut.end();) {
        AudioSource* source = it->Source.get();
        if (!source) {
            it = _musicFadingsOut.erase(it);
            continue;
        }
        it->Timer += unscaledDeltaTime;
        // Tested before the division below, so a FadingTime of 0 ends the fade at once and never
        // divides by zero.
        if (it->Timer >= it->FadingTime) {
            Object::Destroy(source->gameObject());
            it = _musicFadingsOut.erase(it);
            continue;
        }
        const float t = std::clamp(it->Timer / it->FadingTime, 0.0f, 1.0f);
        source->set_volume(it->StartVolume * (1.0f - t));
        ++it;
    }
    if (_music && _music->FadingIn) {
        _music->Timer += unscaledDeltaTime;
        AudioSource* source = _music->Source.get();
        if (_music->Timer >= _music->FadingTime) {
            if (source) source->set_volume(_music->TargetVolume);
            _music->FadingIn = false;
        } else if (source) {
            source->set_volume(_music->TargetVolume * std::clamp(_music->Timer / _music->FadingTime, 0.0f, 1.0f));
        }
    }
}

void MusicPlayer::ApplyVolume(const SoundManagerSettings& settings) {
    if (!_music) return;
    // Otherwise the next Update would put the volume back on the fade-in ramp.
    _music->FadingIn = false;
    _music->TargetVolume = settings.GetMusicVolumeCorrected();
    if (AudioSource* source = _music->Source.get()) source->set_volume(_music->TargetVolume);
}

void MusicPlayer::ApplyMute(const SoundManagerSettings& settings) {
    if (!_music) return;
    if (AudioSource* source = _music->Source.get()) source->set_mute(settings._mutedMusic);
}

}  // namespace arena
