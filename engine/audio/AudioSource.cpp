/*
 * Keeps a source's settings in its own fields and mirrors them into a voice that the mixer thread
 * reads. The voice is created in Awake and released in OnDestroy. Push copies the settings into
 * it, while Play, Stop and Pause change its playback state, all under the mixer's lock through
 * Edit. A setter called before Awake only stores its value, which Awake then pushes. Whether the
 * source is playing is read back from the voice, because the mixer may have ended it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
float Clamp01(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // After OnDestroy voice_ is null and this does nothing; it covers a source that is destroyed
    // without that call.
    if (AudioMixer* mixer = VoiceMixer()) mixer->RemoveVoice(voice_);
}

void AudioSource::Awake() {
    voice_ = AudioSystem::Get().mixer().CreateVoice();
    // Reflect hands out volume_ directly, past the clamp in set_volume, so the range is enforced
    // here before the first push.
    volume_ = Clamp01(volume_);
    Push();
}

void AudioSource::OnEnable() {
    // The flag keeps a source that is disabled and enabled again from starting by itself a second
    // time.
    if (playOnAwake_ && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (AudioMixer* mixer = VoiceMixer()) mixer->RemoveVoice(voice_);
    voice_.reset();
}

AudioMixer* AudioSource::VoiceMixer() const {
    if (!voice_) return nullptr;
    // Find can answer null where Get cannot, which lets teardown run after the audio system is
    // gone.
    AudioSystem* system = AudioSystem::Find();
    return system ? &system->mixer() : nullptr;
}

void AudioSource::Push() {
    AudioMixer* mixer = VoiceMixer();
    if (!mixer) return;
    mixer->Edit([&] {
        voice_->volume = volume_;
        voice_->mute = mute_;
        voice_->loop = loop_;
        voice_->ignoreListenerPause = ignoreListenerPause_;
        voice_->group = group_;
    });
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> value) {
    // Setting the same clip again must not interrupt its sound.
    if (value == clip_) return;
    Stop();
    clip_ = std::move(value);
}

void AudioSource::set_volume(float value) {
    volume_ = Clamp01(value);
    Push();
}

void AudioSource::set_mute(bool value) {
    mute_ = value;
    Push();
}

void AudioSource::set_loop(bool value) {
    loop_ = value;
    Push();
}

void AudioSource::set_priority(int value) { priority_ = std::clamp(value, 0, 256); }

void AudioSource::set_ignoreListenerPause(bool value) {
    ignoreListenerPause_ = value;
    Push();
}

void AudioSource::set_spatialBlend(float value) { spatialBlend_ = Clamp01(value); }

void AudioSource::set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value) {
    group_ = std::move(value);
    Push();
}

void AudioSource::Play() {
    if (!voice_ || !isActiveAndEnabled() || !clip_) return;
    // Any file reading happens before Edit, so the mixing thread is not held up by it.
    if (!clip_->data()) clip_->LoadAudioData();
    std::shared_ptr<const AudioBuffer> data = clip_->data();
    AudioSystem::Get().mixer().Edit([&] {
        voice_->buffer = data;
        voice_->position = 0;
        voice_->paused = false;
        // If loading failed or the clip is empty, the voice is left stopped, which also ends
        // whatever it was playing before.
        voice_->playing = data && data->frames() > 0;
    });
}

void AudioSource::Stop() {
    AudioMixer* mixer = VoiceMixer();
    if (!mixer) return;
    mixer->Edit([&] {
        voice_->playing = false;
        voice_->paused = false;
        voice_->position = 0;
        // Releasing the reference lets the samples of an unloaded clip be freed once no other
        // holder remains.
        voice_->buffer.reset();
    });
}

void AudioSource::Pause() {
    if (!voice_) return;
    AudioSystem::Get().mixer().Edit([&] {
        if (voice_->playing) voice_->paused = true;
    });
}

void AudioSource::UnPause() {
    if (!voice_) return;
    AudioSystem::Get().mixer().Edit([&] { voice_->paused = false; });
}

bool AudioSource::isPlaying() const {
    AudioMixer* mixer = VoiceMixer();
    if (!mixer) return false;
    return mixer->Edit([&] { return voice_->playing && !voice_->paused; });
}

float AudioSource::time() const {
    AudioMixer* mixer = VoiceMixer();
    if (!mixer) return 0.0f;
    // Position counts frames, so 22050 is 0.5 seconds. It is back at 0 once the clip has ended or
    // was stopped.
    return mixer->Edit(
        [&] { return static_cast<float>(static_cast<double>(voice_->position) / AudioMixer::kSampleRate); });
}

}  // namespace engine
