/*
 * Turns requests into child audio sources and tends them once per frame. A sound request passes
 * the limits and gets a listed source from CreateSound, then either plays a clip already in memory
 * or waits in LoadingRoutine for the single loading slot. Stop only silences a sound or cancels
 * its load; Update later notices through IsFinished, invalidates the handle and destroys the child
 * object. Music moves from the current slot to the fading-out list, and Update drives both fades.
 * Awake must run first, because nearly everything here reads the settings it creates.
 */
#include "services/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioListener.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/resources/SerializationError.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

namespace arena {

using namespace engine;

namespace {

// A handle for a sound that was not started: never valid, so every setter and Stop do nothing.
std::shared_ptr<SMSound> Refused(const std::string& name) {
    auto refused = std::make_shared<SMSound>();
    refused->Name = name;
    return refused;
}

}  // namespace

void SoundManager::RegisterAssetTypes() { DataAsset::Register<SoundManagerSettings>("SoundManagerSettings"); }

void SoundManager::Awake() {
    RegisterAssetTypes();
    _preloadedClips.reserve(16);
    try {
        _settings = Resources::Load<SoundManagerSettings>("SoundManagerSettings");
    } catch (const SerializationError& e) {
        Log::Warning(std::string(e.what()));
    }
    // Reached with null both after a caught load error and when no asset was found; later code
    // dereferences the settings without checking, so a default object must stand in.
    if (!_settings) {
        Log::Warning("SoundManagerSettings not founded resources. Using default settings");
        _settings = std::make_shared<SoundManagerSettings>();
    }
    // Overlays the user's stored volumes and mutes, so it has to come before the Apply calls and
    // before any source is created from these values.
    _settings->LoadSettings();
    // Each clip starts with one hold, so a single UnloadSound drops it unless LoadSound has added
    // more. When two clips share a name, the later one replaces the earlier.
    for (const auto& clip : _settings->PreloadedLoadedClips)
        if (clip) _preloadedClips[clip->name()] = PreloadedClip{clip, 1};
    ApplySoundVolume();
    ApplyMusicVolume();
    ApplySoundMute();
    ApplyMusicMute();
}

// ---- sounds ---------------------------------------------------------------------------------

std::shared_ptr<SMSound> SoundManager::PlaySound(const std::string& name) { return PlaySoundInternal(name, true); }
std::shared_ptr<SMSound> SoundManager::PlaySoundUI(const std::string& name) { return PlaySoundInternal(name, false); }
std::shared_ptr<SMSound> SoundManager::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    return PlaySoundClipInternal(clip, true);
}
std::shared_ptr<SMSound> SoundManager::PlaySoundUI(const std::shared_ptr<AudioClip>& clip) {
    return PlaySoundClipInternal(clip, false);
}

// Returns null at the total limit, which both callers turn into a Refused handle. Sounds that are
// loading, or finished but not yet removed, still count towards it.
std::shared_ptr<SMSound> SoundManager::CreateSound(const std::string& name, bool pausable) {
    if (static_cast<int>(_sounds.size()) >= MAX_SOUNDS) {
        Log::Info("Too much sounds");
        return nullptr;
    }
    auto sound = std::make_shared<SMSound>();
    sound->Name = name;
    sound->_manager = Handle<SoundManager>(this);
    GameObject* holder = GameObject::Create("Sound: " + name, transform());
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_outputAudioMixerGroup(_settings->SoundAudioMixerGroup);
    source->set_priority(SOUND_PRIORITY);
    source->set_mute(_settings->_mutedSound);
    // SelfVolume is still 1 here, so the corrected volume needs no further factor.
    source->set_volume(_settings->GetSoundVolumeCorrected());
    source->set_ignoreListenerPause(!pausable);
    sound->Source = Handle<AudioSource>(source);
    sound->IsValid = true;
    _sounds.push_back(sound);
    return sound;
}

std::shared_ptr<SMSound> SoundManager::PlaySoundInternal(const std::string& soundName, bool pausable) {
    if (soundName.empty()) {
        Log::Info("Sound null or empty");
        return Refused(soundName);
    }
    const auto copies = std::count_if(_sounds.begin(), _sounds.end(),
                                      [&](const std::shared_ptr<SMSound>& s) { return s->Name == soundName; });
    // With nine listed entries of this name the tenth request is refused. Entries made from a clip
    // of the same name count too.
    if (copies >= MAX_DUPLICATES) {
        Log::Info("Too much duplicates for sound: " + soundName);
        return Refused(soundName);
    }
    std::shared_ptr<SMSound> sound = CreateSound(soundName, pausable);
    if (!sound) return Refused(soundName);
    if (auto it = _preloadedClips.find(soundName); it != _preloadedClips.end()) {
        sound->Source->set_clip(it->second.clip);
        sound->Source->Play();
        return sound;
    }
    // Set before the routine starts: the source has no clip yet, and without this flag IsFinished
    // would report the sound as finished and Update would remove it.
    sound->IsLoading = true;
    sound->LoadingRoutine = StartCoroutine(LoadingRoutine(sound, soundName));
    return sound;
}

// Unlike requests by name, this path checks only the total limit, not the duplicates. A null clip
// gives a sound with an empty name that IsFinished reports as finished, so Update removes it.
std::shared_ptr<SMSound> SoundManager::PlaySoundClipInternal(const std::shared_ptr<AudioClip>& clip, bool pausable) {
    const std::string name = clip ? clip->name() : std::string();
    std::shared_ptr<SMSound> sound = CreateSound(name, pausable);
    if (!sound) return Refused(name);
    sound->Source->set_clip(clip);
    sound->Source->Play();
    return sound;
}

// Both parameters are taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
Routine SoundManager::LoadingRoutine(std::shared_ptr<SMSound> sound, std::string soundName) {
    sound->IsLoading = true;
    while (_loadingInProgress) co_await NextFrame{};
    // Nothing is awaited between seeing the slot free and taking it, so two waiting routines can't
    // both get through.
    _loadingInProgress = true;
    // Tells Stop that this sound, and not another one, holds the slot.
    sound->IsPossessedLoading = true;
    auto request = AudioClipRequest::Start(SOUND_MANAGER_FOLDER + SOUNDS_FOLDER + soundName);
    // Waits at least one frame, even if the request is done at once.
    do {
        co_await NextFrame{};
    } while (!request->isDone());
    // The slot is released before the clip is examined, so a failed load also lets the next one
    // proceed.
    sound->IsPossessedLoading = false;
    _loadingInProgress = false;
    std::shared_ptr<AudioClip> clip = request->clip();
    if (!clip) Log::Info("Sound not loaded: " + soundName);
    // After a failed load the source has no clip, so clearing this flag is what lets IsFinished
    // release the sound.
    sound->IsLoading = false;
    if (AudioSource* source = sound->Source.get()) {
        source->set_clip(clip);
        source->Play();
    }
}

void SoundManager::PlaySoundWithDelay(const std::string& name, float delay, bool pausable) {
    StartCoroutine(DelayRoutine(name, delay, pausable));
}

// Subtracts the current frame's time before each wait. A delay of 0.05 at 0.02 per frame leaves
// 0.03, 0.01 and -0.01, so the sound is requested after three waits. The limits are checked at
// that point, not when the delay was requested.
Routine SoundManager::DelayRoutine(std::string name, float delay, bool pausable) {
    float remaining = delay;
    while (remaining > 0.0f) {
        remaining -= pausable ? Time::deltaTime() : Time::unscaledDeltaTime();
        co_await NextFrame{};
    }
    PlaySoundInternal(name, pausable);
}

void SoundManager::Stop(SMSound& smSound) {
    if (smSound.IsLoading) {
        StopCoroutine(smSound.LoadingRoutine);
        // Only the holder may free the slot. If a sound still queuing for it cleared the flag, a
        // second load would start beside the running one.
        if (smSound.IsPossessedLoading) {
            smSound.IsPossessedLoading = false;
            _loadingInProgress = false;
        }
        // Without a clip and no longer loading, the sound now counts as finished and Update will
        // remove it.
        smSound.IsLoading = false;
        return;
    }
    if (AudioSource* source = smSound.Source.get()) source->Stop();
}

void SoundManager::StopAllPausableSounds() {
    // Stop never changes the list, but copy it anyway: the handles stay alive while we walk
    std::vector<std::shared_ptr<SMSound>> sounds = _sounds;
    for (const auto& sound : sounds)
        if (AudioSource* source = sound->Source.get(); source && !source->ignoreListenerPause()) Stop(*sound);
}

// The order of the tests matters: a loading sound has no clip yet, so it must be ruled out before
// a missing clip is taken as the end. A silent pausable sound is kept while the listener is
// paused, since the pause may be what silenced it.
bool SoundManager::IsFinished(const SMSound& sound) const {
    if (sound.IsLoading) return false;
    const AudioSource* source = sound.Source.get();
    // a source destroyed by someone else has nothing more to play
    if (!source) return true;
    if (!source->clip()) return true;
    if (source->isPlaying()) return false;
    if (source->clip()->loadState() == AudioDataLoadState::Loading) return false;
    return source->ignoreListenerPause() || !AudioListener::pause();
}

// ---- per frame ------------------------------------------------------------------------------

void SoundManager::Update() {
    // 1. removal of one finished sound
    for (auto it = _sounds.begin(); it != _sounds.end(); ++it) {
        if (!IsFinished(**it)) continue;
        // Keeps the sound alive past the erase, which drops the list's own reference.
        std::shared_ptr<SMSound> sound = *it;
        sound->IsValid = false;
        _sounds.erase(it);
        if (AudioSource* source = sound->Source.get()) Object::Destroy(source->gameObject());
        // The erase invalidated the iterator, so the loop must not go on.
        break;
    }
    // 2. automatic pause
    if (_settings->AutoPause) {
        // Slow motion at a time scale of 0.05 counts as paused, as does a full stop at 0.
        const bool paused = Time::timeScale() < 0.1f;
        if (paused != AudioListener::pause()) AudioListener::set_pause(paused);
    }
    // Unscaled, so that fades keep their length during slow motion or a full stop.
    const float dt = Time::unscaledDeltaTime();
    // 3. tracks fading out
    for (auto it = _musicFadingsOut.begin(); it != _musicFadingsOut.end();) {
        AudioSource* source = it->Source.get();
        if (!source) {
            it = _musicFadingsOut.erase(it);
            continue;
        }
        it->Timer += dt;
        // Tested before the division below, so a fading time of 0 ends the track here and never
        // divides by zero.
        if (it->Timer >= it->FadingTime) {
            Object::Destroy(source->gameObject());
            it = _musicFadingsOut.erase(it);
            continue;
        }
        // With a start volume of 0.8 and 0.5 of 2 seconds elapsed, t is 0.25 and the volume
        // becomes 0.6.
        const float t = std::clamp(it->Timer / it->FadingTime, 0.0f, 1.0f);
        source->set_volume(it->StartVolume * (1.0f - t));
        ++it;
    }
    // 4. the current track fading in
    if (_music && _music->FadingIn) {
        _music->Timer += dt;
        AudioSource* source = _music->Source.get();
        // The last step sets the target itself, so no rounding remains, and ends the fade even if
        // the source is gone.
        if (_music->Timer >= _music->FadingTime) {
            if (source) source->set_volume(_music->TargetVolume);
            _music->FadingIn = false;
        } else if (source) {
            source->set_volume(_music->TargetVolume * std::clamp(_music->Timer / _music->FadingTime, 0.0f, 1.0f));
        }
    }
}

// Positions are copied rather than parented, so a sound whose followed object is destroyed stays
// where it last was.
void SoundManager::LateUpdate() {
    for (const auto& sound : _sounds) {
        if (!sound->IsAttachedToTransform) continue;
        GameObject* followed = sound->Attach.get();
        AudioSource* source = sound->Source.get();
        if (followed && source) source->transform()->set_position(followed->transform()->position());
    }
}

// ---- music ----------------------------------------------------------------------------------

void SoundManager::PlayMusic(const std::string& name) {
    if (name.empty()) {
        Log::Info("Music empty or null");
        return;
    }
    if (name == _currentMusicName) {
        Log::Info("Music already playing: " + name);
        return;
    }
    // Must precede the assignment below, because StopMusic clears the current name. That clearing
    // also allows the same track to be started again after a stop.
    StopMusic();
    _currentMusicName = name;
    std::shared_ptr<AudioClip> clip;
    try {
        clip = Resources::Load<AudioClip>(SOUND_MANAGER_FOLDER + MUSIC_FOLDER + name);
    } catch (const SerializationError& e) {
        Log::Info(std::string("Music not loaded: ") + e.what());
    }
    GameObject* holder = GameObject::Create("Music: " + name, transform());
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_outputAudioMixerGroup(_settings->MusicAudioMixerGroup);
    source->set_loop(true);
    source->set_priority(MUSIC_PRIORITY);
    source->set_mute(_settings->_mutedMusic);
    source->set_ignoreListenerPause(true);
    source->set_clip(clip);
    source->Play();
    // Starts silent; Update raises the volume from here to TargetVolume.
    source->set_volume(0.0f);
    SMMusic music;
    music.Source = Handle<AudioSource>(source);
    music.FadingIn = true;
    music.TargetVolume = _settings->GetMusicVolumeCorrected();
    music.Timer = 0.0f;
    music.FadingTime = _settings->MusicFadeTime;
    _music = music;
}

void SoundManager::StopMusic() {
    _currentMusicName.clear();
    if (!_music) return;
    SMMusicFadingOut out;
    out.Source = _music->Source;
    out.Timer = 0.0f;
    out.FadingTime = _settings->MusicFadeTime;
    // Fades from the volume actually reached: a track stopped 1 second into a 2 second fade-in
    // towards 0.8 starts its way out at 0.4.
    out.StartVolume = _music->Source ? _music->Source->volume() : 0.0f;
    _musicFadingsOut.push_back(out);
    _music.reset();
}

// ---- clips kept loaded ----------------------------------------------------------------------

void SoundManager::LoadSound(const std::string& name) {
    std::shared_ptr<AudioClip> clip;
    try {
        clip = Resources::Load<AudioClip>(SOUND_MANAGER_FOLDER + SOUNDS_FOLDER + name);
    } catch (const SerializationError& e) {
        Log::Info(std::string("Sound not loaded: ") + e.what());
    }
    if (!clip) return;
    // Clips that don't preload their audio data get it loaded now; UnloadSound mirrors this test
    // when it frees the data.
    if (!clip->preloadAudioData()) clip->LoadAudioData();
    auto it = _preloadedClips.find(name);
    if (it == _preloadedClips.end())
        _preloadedClips[name] = PreloadedClip{clip, 1};
    else
        ++it->second.level;
}

// Gives back one hold: after two loads the first call lowers the level to 1 and the second removes
// the entry. With force the entry goes whatever its level.
void SoundManager::UnloadSound(const std::string& name, bool force) {
    auto it = _preloadedClips.find(name);
    if (it == _preloadedClips.end()) return;
    if (it->second.level >= 2 && !force) {
        --it->second.level;
        return;
    }
    // Copied out because the erase destroys the entry that holds the clip.
    std::shared_ptr<AudioClip> clip = it->second.clip;
    _preloadedClips.erase(it);
    if (clip && !clip->preloadAudioData()) clip->UnloadAudioData();
}

// ---- pause and settings ---------------------------------------------------------------------

void SoundManager::Pause() {
    // With AutoPause on, Update sets the listener from the time scale each frame and would
    // override a manual pause.
    if (!_settings->AutoPause) AudioListener::set_pause(true);
}

void SoundManager::UnPause() {
    if (!_settings->AutoPause) AudioListener::set_pause(false);
}

void SoundManager::SetMusicVolume(float volume) {
    _settings->_volumeMusic = volume;
    _settings->SaveSettings();
    ApplyMusicVolume();
}

void SoundManager::SetMusicMuted(bool muted) {
    _settings->_mutedMusic = muted;
    _settings->SaveSettings();
    ApplyMusicMute();
}

void SoundManager::SetSoundVolume(float volume) {
    _settings->_volumeSound = volume;
    _settings->SaveSettings();
    ApplySoundVolume();
}

void SoundManager::SetSoundMuted(bool muted) {
    _settings->_mutedSound = muted;
    _settings->SaveSettings();
    ApplySoundMute();
}

// Ends a running fade-in, since Update would otherwise overwrite the new volume on the next frame.
// Tracks already fading out keep their own course.
void SoundManager::ApplyMusicVolume() {
    if (!_music) return;
    _music->FadingIn = false;
    _music->TargetVolume = _settings->GetMusicVolumeCorrected();
    if (AudioSource* source = _music->Source.get()) source->set_volume(_music->TargetVolume);
}

void SoundManager::ApplyMusicMute() {
    if (!_music) return;
    if (AudioSource* source = _music->Source.get()) source->set_mute(_settings->_mutedMusic);
}

// Reapplies each sound's own factor: a corrected volume of 0.5 and a SelfVolume of 0.4 give 0.2.
void SoundManager::ApplySoundVolume() {
    for (const auto& sound : _sounds)
        if (AudioSource* source = sound->Source.get())
            source->set_volume(_settings->GetSoundVolumeCorrected() * sound->SelfVolume);
}

void SoundManager::ApplySoundMute() {
    for (const auto& sound : _sounds)
        if (AudioSource* source = sound->Source.get()) source->set_mute(_settings->_mutedSound);
}

// ---- SMSound --------------------------------------------------------------------------------

SMSound& SMSound::SetVolume(float volume) {
    SelfVolume = volume;
    if (!IsValid) return *this;
    SoundManager* manager = _manager.get();
    if (AudioSource* source = Source.get(); source && manager)
        source->set_volume(manager->GetSettings()->GetSoundVolumeCorrected() * volume);
    return *this;
}

// A looping source keeps playing, so the sound holds its place in the list until it is stopped.
SMSound& SMSound::SetLooped(bool looped) {
    if (IsValid)
        if (AudioSource* source = Source.get()) source->set_loop(looped);
    return *this;
}

SMSound& SMSound::SetPausable(bool pausable) {
    if (IsValid)
        if (AudioSource* source = Source.get()) source->set_ignoreListenerPause(!pausable);
    return *this;
}

SMSound& SMSound::Set3D(bool is3D) {
    if (IsValid)
        if (AudioSource* source = Source.get()) source->set_spatialBlend(is3D ? 1.0f : 0.0f);
    return *this;
}

// Moving at once spares the sound a wait at its old position until LateUpdate. Passing null ends
// the following, as LateUpdate then finds no object.
SMSound& SMSound::AttachToObject(GameObject* object) {
    Attach = Handle<GameObject>(object);
    IsAttachedToTransform = true;
    if (IsValid && object)
        if (AudioSource* source = Source.get()) source->transform()->set_position(object->transform()->position());
    return *this;
}

// On an attached sound this lasts only until the next LateUpdate, which moves it back to the
// followed object.
SMSound& SMSound::SetPosition(Vector3 position) {
    if (IsValid)
        if (AudioSource* source = Source.get()) source->transform()->set_position(position);
    return *this;
}

void SMSound::Stop() {
    if (!IsValid) return;
    if (SoundManager* manager = _manager.get()) manager->Stop(*this);
}

}  // namespace arena
