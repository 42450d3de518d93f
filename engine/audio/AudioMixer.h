#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

/// Sums the playing voices into interleaved stereo float frames. The output device calls Mix
/// from its own thread (or, for the null device, once per frame with the frame's real time), so
/// a voice's position, and whether it still plays, follow the sound that was actually produced.
/// Listener pause holds every voice that does not ignore it where it is.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    std::shared_ptr<AudioVoice> CreateVoice();
    void RemoveVoice(const std::shared_ptr<AudioVoice>& voice);
    size_t voiceCount() const;

    /// Runs `change` with the voices locked against the mixing thread.
    template <class F>
    decltype(auto) Edit(F&& change) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return change();
    }

    bool listenerPause() const;
    void set_listenerPause(bool value);
    float listenerVolume() const;
    void set_listenerVolume(float value);

    /// Writes `frames` frames (2 × frames floats) to `out`, each sample clamped to [-1, 1], and
    /// advances the voices; a voice that reaches its end stops unless it loops.
    void Mix(float* out, size_t frames);
    /// Moves the voices on by `frames` frames exactly as Mix would, producing no sound (the
    /// null device, whose output nobody hears).
    void Advance(size_t frames) { Mix(nullptr, frames); }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<AudioVoice>> voices_;
    bool listenerPause_ = false;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
