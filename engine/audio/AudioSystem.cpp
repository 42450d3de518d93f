/*
 * Drives the engine's mixer from one of two clocks: a frame hook that turns real time into whole
 * frames, or the callback of an open sound device. Both end in the same timed mixing step, and the
 * hook does nothing while a device is open, so voices are not moved on twice. Opening tries the
 * default driver, then the dummy one, and installs the callback last; closing removes it first.
 * The timing totals are shared with the device thread and sit behind their own mutex.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <chrono>
#include <cmath>

#include "engine/audio/detail/AlsaQuiet.h"
#include "engine/audio/detail/MixerLibrary.h"
#include "engine/object/World.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr int kHookOrder = 100;
constexpr int kDeviceChunkFrames = 1024;

// one output per process; remember which system fills it
AudioSystem* g_deviceOwner = nullptr;
}  // namespace

AudioSystem::AudioSystem() {
    World::Current().AddHook(LoopPhase::AfterRender, kHookOrder, [this] {
        if (!deviceOpen_) Tick(Time::unscaledDeltaTime());
    });
}

// The callback holds a raw pointer to this object, so the device has to be closed before the mixer
// and mutex members are destroyed.
AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Get() { return World::Current().Service<AudioSystem>(); }

AudioSystem* AudioSystem::Find() {
    World* world = World::CurrentOrNull();
    return world ? world->FindService<AudioSystem>() : nullptr;
}

void AudioSystem::MixTimed(float* out, size_t frames) {
    auto start = std::chrono::steady_clock::now();
    if (out)
        mixer_.Mix(out, frames);
    else
        mixer_.Advance(frames);
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Taken only after mixing, so reading the totals does not wait for a whole mix.
    std::lock_guard<std::mutex> lock(statsMutex_);
    mixSeconds_ += spent;
    mixedFrames_ += frames;
}

void AudioSystem::Tick(float realSeconds) {
    // The negated comparison turns away NaN as well as zero and negative times.
    if (!(realSeconds > 0.0f)) return;
    pendingFrames_ += static_cast<double>(realSeconds) * AudioMixer::kSampleRate;
    // Only whole frames can be mixed; the fraction waits for the next call. At 144 frames a second
    // a step is about 306.25 frames: 306 are mixed and 0.25 is carried, giving one extra frame
    // about every fourth step.
    const size_t frames = static_cast<size_t>(std::floor(pendingFrames_));
    if (frames == 0) return;
    pendingFrames_ -= static_cast<double>(frames);
    // nobody hears the null device: the voices move on as if mixed, and no samples are summed
    MixTimed(nullptr, frames);
}

void AudioSystem::DeviceCallback(void* self, unsigned char* stream, int bytes) {
    auto* system = static_cast<AudioSystem*>(self);
    // A stereo float frame takes 8 bytes, so a block of 8192 bytes is 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * AudioMixer::kChannels);
    system->MixTimed(reinterpret_cast<float*>(stream), frames);
}

bool AudioSystem::OpenDevice() {
    if (deviceOpen_) return true;
    if (g_deviceOwner) {
        Log::Error("Audio: the sound output is already open for another engine");
        return false;
    }
    std::string why;
    const detail::MixerLibrary* mixer = detail::MixerLibrary::Load(why);
    if (!mixer) {
        Log::Error("Audio: no sound output (" + why + "); sound is not played");
        return false;
    }
    // the one line below says what happened; the sound library's own lines would only repeat it
    detail::QuietAlsaErrors();
    auto tryOpen = [mixer](std::string& why) {
        // each attempt holds its own reference to SDL audio; a failed one gives it back
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            why = SDL_GetError();
            return false;
        }
        // no format changes allowed: SDL converts, and the callback always gets stereo float
        if (mixer->openAudioDevice(AudioMixer::kSampleRate, AUDIO_F32SYS, AudioMixer::kChannels,
                                   kDeviceChunkFrames, nullptr, 0) < 0) {
            why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    if (!tryOpen(why)) {
        // The second attempt overwrites the reason, and both messages below still report the first
        // one.
        std::string first = why;
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!tryOpen(why)) {
            Log::Error("Audio: no sound output (" + first + "; dummy driver: " + why + "); sound is not played");
            return false;
        }
        Log::Info("Audio: no sound card (" + first + "); mixing on the dummy driver");
    }
    g_deviceOwner = this;
    deviceOpen_ = true;
    // A fraction left over from the null device must not be added to its first step after a later
    // close.
    pendingFrames_ = 0.0;
    mixerLibrary_ = mixer;
    mixer->hookMusic(&AudioSystem::DeviceCallback, this);
    return true;
}

void AudioSystem::CloseDevice() {
    if (!deviceOpen_) return;
    mixerLibrary_->hookMusic(nullptr, nullptr);
    mixerLibrary_->closeAudio();  // waits for a callback still running
    // Gives back the reference the successful attempt in OpenDevice kept.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
    mixerLibrary_ = nullptr;
    g_deviceOwner = nullptr;
}

std::string AudioSystem::driverName() const {
    if (!deviceOpen_) return "null";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "null";
}

double AudioSystem::mixSeconds() const {
    std::lock_guard<std::mutex> lock(statsMutex_);
    return mixSeconds_;
}

size_t AudioSystem::mixedFrames() const {
    std::lock_guard<std::mutex> lock(statsMutex_);
    return mixedFrames_;
}

}  // namespace engine
