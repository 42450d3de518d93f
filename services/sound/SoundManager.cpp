/*
 * Runs the application's short sounds as a list of shared handles, each tied to a source on its
 * own child object, and passes music on to MusicPlayer. A request by name goes through the limits,
 * then plays a preloaded clip at once or starts a coroutine that waits for the single loading
 * slot. Stopping a sound does not unlist it: Update finds finished entries through IsFinished,
 * invalidates the handle and destroys the object. Volume and mute changes are written to the
 * shared settings, saved, and then pushed to the live sources. The SMSound setters at the end act
 * on a source only while their handle is valid.
 */
#include "services/sound/SoundManager.h"

#include <algorithm>
#include <exception>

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
    // Reserves room for 16 names up front to spare rehashing; it is not a limit.
    _preloadedClips.reserve(16);
    std::shared_ptr<SoundManagerSettings> loaded;
    try {
        loaded = Resources::Load<SoundManagerSettings>("SoundManagerSettings");
    } catch (const std::exception& e) {
        // anything that ends the load (a damaged file, a clip it names that cannot be decoded,
        // memory) leaves the construction values, as a missing asset does
        Log::Warning(std::string(e.what()));
    }
    if (loaded) {
        _settings = std::move(loaded);
    } else {
        Log::Warning("SoundManagerSettings not founded resources. Using default settings");
        _settings = std::make_shared<SoundManagerSettings>();
    }
    // Runs on whichever settings object was chosen above, and before the volumes and mutes are
    // applied, since those calls read the result.
    _settings->LoadSettings();
    // Keyed by the clip's own name, so a request finds the clip only when it asks for exactly that
    // name. The hold count starts at 1, as after one LoadSound.
    for (const auto& clip : _settings->PreloadedLoadedClips)
        if (clip) _preloadedClips[clip->name()] = PreloadedClip{clip, 1};
    ApplySoundVolume();
    _music.ApplyVolume(*_settings);
    ApplySoundMute();
    _music.ApplyMute(*_settings);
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

// Returns null at the limit, before any object is created; both callers turn that into a refused
// handle. Sounds still loading, and finished ones not yet removed by Update, count towards the
// limit.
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
    source->set_volume(_settings->GetSoundVolumeCorrected());
    source->set_ignoreListenerPause(!pausable);
    sound->Source = Handle<AudioSource>(source);
    sound->IsValid = true;
    _sounds.push_back(sound);
    return sound;
}

// The result is never null, so callers can chain setters without a check; a refused request gives
// a handle that ignores them.
std::shared_ptr<SMSound> SoundManager::PlaySoundInternal(const std::string& soundName, bool pausable) {
    if (soundName.empty()) {
        Log::Info("Sound null or empty");
        return Refused(soundName);
    }
    const auto copies = std::count_if(_sounds.begin(), _sounds.end(),
                                      [&](const std::shared_ptr<SMSound>& s) { return s->Name == soundName; });
    // With 8 listed under this name a ninth is accepted; with 9 the next is refused.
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
    sound->IsLoading = true;
    sound->LoadingRoutine = StartCoroutine(LoadingRoutine(sound, soundName));
    return sound;
}

// A null clip is listed under an empty name and, having nothing to play, is removed by a later
// Update. The per-name limit is not checked here, only the total in CreateSound.
std::shared_ptr<SMSound> SoundManager::PlaySoundClipInternal(const std::shared_ptr<AudioClip>& clip, bool pausable) {
    const std::string name = clip ? clip->name() : std::string();
    std::shared_ptr<SMSound> sound = CreateSound(name, pausable);
    if (!sound) return Refused(name);
    sound->Source->set_clip(clip);
    sound->Source->Play();
    return sound;
}

// The parameters are taken by value because the coroutine outlives the call that started it. Loads
// queue on _loadingInProgress, and IsPossessedLoading marks the one sound that holds the slot, so
// Stop knows whether to release it.
Routine SoundManager::LoadingRoutine(std::shared_ptr<SMSound> sound, std::string soundName) {
    sound->IsLoading = true;
    while (_loadingInProgress) co_await NextFrame{};
    _loadingInProgress = true;
    sound->IsPossessedLoading = true;
    auto request = AudioClipRequest::Start(SOUND_MANAGER_FOLDER + SOUNDS_FOLDER + soundName);
    // Waits at least one frame, even when the request is done immediately.
    do {
        co_await NextFrame{};
    } while (!request->isDone());
    sound->IsPossessedLoading = false;
    _loadingInProgress = false;
    std::shared_ptr<AudioClip> clip = request->clip();
    if (!clip) Log::Info("Sound not loaded: " + soundName);
    sound->IsLoading = false;
    // The source may have been destroyed during the load. With a null clip the sound simply counts
    // as finished and is removed by Update.
    if (AudioSource* source = sound->Source.get()) {
        source->set_clip(clip);
        source->Play();
    }
}

void SoundManager::PlaySoundWithDelay(const std::string& name, float delay, bool pausable) {
    StartCoroutine(DelayRoutine(name, delay, pausable));
}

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
        // A cancelled coroutine never reaches its own release of the slot, so it is released here;
        // otherwise every later load would wait forever. A sound still queuing must leave the flag
        // alone, as it belongs to another sound.
        if (smSound.IsPossessedLoading) {
            smSound.IsPossessedLoading = false;
            _loadingInProgress = false;
        }
        // With no clip set and this flag cleared, IsFinished reports true and Update removes the
        // entry.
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

// Decides what Update may remove. The loading test comes first because a loading sound has no clip
// yet and would otherwise pass for finished.
bool SoundManager::IsFinished(const SMSound& sound) const {
    if (sound.IsLoading) return false;
    const AudioSource* source = sound.Source.get();
    // a source destroyed by someone else has nothing more to play
    if (!source) return true;
    if (!source->clip()) return true;
    if (source->isPlaying()) return false;
    // Play was already called, but the clip's data is still arriving, so silence does not mean the
    // end.
    if (source->clip()->loadState() == AudioDataLoadState::Loading) return false;
    // A pausable source that is silent under a paused listener may only be held, so it stays
    // listed until the pause ends.
    return source->ignoreListenerPause() || !AudioListener::pause();
}

// ---- per frame ------------------------------------------------------------------------------

void SoundManager::Update() {
    // 1. removal of one finished sound
    for (auto it = _sounds.begin(); it != _sounds.end(); ++it) {
        if (!IsFinished(**it)) continue;
        std::shared_ptr<SMSound> sound = *it;
        // Callers may still hold this handle; from here on its setters and Stop leave the source
        // alone.
        sound->IsValid = false;
        _sounds.erase(it);
        if (AudioSource* source = sound->Source.get()) Object::Destroy(source->gameObject());
        // The erase invalidated the iterator, so the walk has to end here; other finished sounds
        // wait for later frames.
        break;
    }
    // 2. automatic pause
    if (_settings->AutoPause) {
        // SlowMotionManager's scale of 0.05 lies below this threshold, so slow motion pauses these
        // sounds just as a full stop does.
        const bool paused = Time::timeScale() < 0.1f;
        if (paused != AudioListener::pause()) AudioListener::set_pause(paused);
    }
    // 3 and 4. the tracks fading out, then the current one fading in
    _music.Update(Time::unscaledDeltaTime());
}

void SoundManager::LateUpdate() {
    for (const auto& sound : _sounds) {
        if (!sound->IsAttachedToTransform) continue;
        GameObject* followed = sound->Attach.get();
        AudioSource* source = sound->Source.get();
        // The position is copied instead of parenting the source, so a sound whose followed object
        // is destroyed plays on at its last place.
        if (followed && source) source->transform()->set_position(followed->transform()->position());
    }
}

// ---- music ----------------------------------------------------------------------------------

void SoundManager::PlayMusic(const std::string& name) { _music.Play(name, transform(), *_settings); }

void SoundManager::StopMusic() { _music.Stop(*_settings); }

// ---- clips kept loaded ----------------------------------------------------------------------

void SoundManager::LoadSound(const std::string& name) {
    std::shared_ptr<AudioClip> clip;
    try {
        clip = Resources::Load<AudioClip>(SOUND_MANAGER_FOLDER + SOUNDS_FOLDER + name);
    } catch (const SerializationError& e) {
        Log::Info(std::string("Sound not loaded: ") + e.what());
    }
    if (!clip) return;
    // Clips that do not preload their audio data get it now, so the first play need not wait for
    // it to be requested.
    if (!clip->preloadAudioData()) clip->LoadAudioData();
    auto it = _preloadedClips.find(name);
    if (it == _preloadedClips.end())
        _preloadedClips[name] = PreloadedClip{clip, 1};
    else
        ++it->second.level;
}

// Undoes one LoadSound. After two loads the level is 2: the first call lowers it to 1, the second
// drops the clip. With force the clip goes at once, whatever the level.
void SoundManager::UnloadSound(const std::string& name, bool force) {
    auto it = _preloadedClips.find(name);
    if (it == _preloadedClips.end()) return;
    if (it->second.level >= 2 && !force) {
        --it->second.level;
        return;
    }
    // Keeps the clip alive past the erase, which drops the map's own reference.
    std::shared_ptr<AudioClip> clip = it->second.clip;
    _preloadedClips.erase(it);
    if (clip && !clip->preloadAudioData()) clip->UnloadAudioData();
}

// ---- pause and settings ---------------------------------------------------------------------

void SoundManager::Pause() {
    // With AutoPause on, Update would overwrite the flag from the time scale anyway.
    if (!_settings->AutoPause) AudioListener::set_pause(true);
}

void SoundManager::UnPause() {
    if (!_settings->AutoPause) AudioListener::set_pause(false);
}

void SoundManager::SetMusicVolume(float volume) {
    _settings->_volumeMusic = volume;
    _settings->SaveSettings();
    // Also ends a running fade-in, so the track jumps to the new volume.
    _music.ApplyVolume(*_settings);
}

void SoundManager::SetMusicMuted(bool muted) {
    _settings->_mutedMusic = muted;
    _settings->SaveSettings();
    _music.ApplyMute(*_settings);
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

// Multiplies in each sound's own factor again, so a corrected volume of 0.5 and a SelfVolume of
// 0.5 give 0.25.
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
    // Stored before the validity check, so GetVolume returns it even for a refused or removed
    // sound.
    SelfVolume = volume;
    if (!IsValid) return *this;
    SoundManager* manager = _manager.get();
    if (AudioSource* source = Source.get(); source && manager)
        source->set_volume(manager->GetSettings()->GetSoundVolumeCorrected() * volume);
    return *this;
}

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

SMSound& SMSound::AttachToObject(GameObject* object) {
    // A null object is accepted: the source stays where it is, and LateUpdate skips it.
    Attach = Handle<GameObject>(object);
    IsAttachedToTransform = true;
    if (IsValid && object)
        if (AudioSource* source = Source.get()) source->transform()->set_position(object->transform()->position());
    return *this;
}

SMSound& SMSound::SetPosition(Vector3 position) {
    if (IsValid)
        if (AudioSource* source = Source.get()) source->transform()->set_position(position);
    return *this;
}

void SMSound::Stop() {
    if (!IsValid) return;
    // The handle yields null once the manager is gone, and the call then does nothing.
    if (SoundManager* manager = _manager.get()) manager->Stop(*this);
}

}  // namespace arena
