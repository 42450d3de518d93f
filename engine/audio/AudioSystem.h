#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace detail {
class MixerLibrary;
}

/// The engine's audio: the mixer and its output. It starts on the null device, which moves the
/// voices on by exactly the real time of every frame (after rendering) without summing any sound,
/// so playing state and clip lengths behave as on a sound card in headless runs and tests.
/// OpenDevice switches to a real output through SDL2_mixer (loaded then, see
/// detail/MixerLibrary.h), whose music hook runs the mixer. Reached through `AudioSystem::Get()`.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Get();
    /// The engine's audio system if something already used it, else null.
    static AudioSystem* Find();

    AudioMixer& mixer() { return mixer_; }

    /// Opens the default sound output through SDL2_mixer (44.1 kHz stereo float). When that
    /// fails (no sound card), SDL audio is started again on its "dummy" driver, which plays in
    /// real time and discards the sound; that is logged as information. Only when both fail is
    /// an error logged and false returned; the null device then stays in use (also when the
    /// SDL2_mixer library cannot be loaded: the error names the file).
    bool OpenDevice();
    void CloseDevice();
    bool deviceOpen() const { return deviceOpen_; }
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy", ...), or "null".
    std::string driverName() const;

    /// Seconds spent inside the mixer for device output so far, and the frames it produced
    /// (both devices; on the null device the frames it moved the voices on by), for measuring
    /// the cost of mixing.
    double mixSeconds() const;
    size_t mixedFrames() const;

    /// The null device's step; the frame hook calls it.
    void Tick(float realSeconds);

private:
    static void DeviceCallback(void* self, unsigned char* stream, int bytes);
    void MixTimed(float* out, size_t frames);

    AudioMixer mixer_;
    bool deviceOpen_ = false;
    // set while the device is open, which also holds one reference to SDL audio
    const detail::MixerLibrary* mixerLibrary_ = nullptr;
    double pendingFrames_ = 0.0;
    mutable std::mutex statsMutex_;
    double mixSeconds_ = 0.0;
    size_t mixedFrames_ = 0;
};

}  // namespace engine
