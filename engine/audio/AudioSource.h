#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioVoice.h"
#include "engine/object/Behaviour.h"

namespace engine {

class AudioMixer;

/// Plays one clip at a time through the mixer. Settings apply at once, also while playing.
/// Whether it is playing follows the mixer: a clip that is not looping stops by itself after its
/// length of mixed sound (listener pause holds it unless `ignoreListenerPause`). Disabling the
/// source stops it. Position and spatial blend are kept for the caller; the mixer plays every
/// source in stereo as it is.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;
    const char* TypeName() const override { return "AudioSource"; }

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Changing the clip stops the source.
    void set_clip(std::shared_ptr<AudioClip> value);
    float volume() const { return volume_; }
    /// Clamped to [0, 1]; a value that is not a number counts as 0.
    void set_volume(float value);
    bool mute() const { return mute_; }
    void set_mute(bool value);
    bool loop() const { return loop_; }
    void set_loop(bool value);
    /// 0 is the most important, 256 the least; kept for the caller.
    int priority() const { return priority_; }
    void set_priority(int value);
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void set_ignoreListenerPause(bool value);
    float spatialBlend() const { return spatialBlend_; }
    void set_spatialBlend(float value);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> value);

    /// Starts the clip from its beginning (loading its data first when it was unloaded). Without
    /// a clip, or on a disabled source, nothing plays.
    void Play();
    void Stop();
    /// Holds the sound where it is until UnPause.
    void Pause();
    void UnPause();
    /// True from Play until the clip has been played to its end or the source is stopped or
    /// paused by its own Pause; listener pause does not change it.
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;

    template <class V>
    void Reflect(V& v) {
        v("clip", clip_);
        v("volume", volume_);
        v("mute", mute_);
        v("loop", loop_);
        v("priority", priority_);
        v("playOnAwake", playOnAwake_);
        v("ignoreListenerPause", ignoreListenerPause_);
        v("spatialBlend", spatialBlend_);
        v("outputAudioMixerGroup", group_);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Push();
    /// The mixer holding this source's voice; null before Awake or once the audio system is gone.
    AudioMixer* VoiceMixer() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    int priority_ = 128;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    float spatialBlend_ = 0.0f;
    std::shared_ptr<AudioMixerGroup> group_;
    std::shared_ptr<AudioVoice> voice_;
    bool playedOnAwake_ = false;
};

}  // namespace engine
