/*
 * Turns sound files into clips in the mixer's format, and lets a clip drop its samples and read
 * them again. Decode reads and converts a file without touching any clip, so a worker thread can
 * run it; LoadFile and FromDecoded then wrap the result. All routes to loaded data end in SetData,
 * which changes the samples, the length and the load state together.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/AudioMixer.h"
#include "engine/resources/SerializationError.h"

namespace engine {

std::shared_ptr<AudioBuffer> AudioClip::Decode(const std::filesystem::path& file, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &raw, &rawLength)) {
        error = SDL_GetError();
        if (error.empty()) error = "not a readable sound file";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // The result is 0 when the formats already match and 1 when a conversion is needed, so only a
    // negative value is an error.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, AudioMixer::kChannels,
                          AudioMixer::kSampleRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(raw);
        return nullptr;
    }
    // converted in place in the buffer's own storage (the conversion needs len_mult times the
    // input), then cut to the converted length: one allocation and no copy of the samples
    auto buffer = std::make_shared<AudioBuffer>();
    const size_t workBytes = static_cast<size_t>(rawLength) * static_cast<size_t>(cvt.len_mult);
    // The division rounds up so the floats cover every work byte: 10 bytes become 3 floats, not 2.
    buffer->samples.resize((workBytes + sizeof(float) - 1) / sizeof(float));
    auto* work = reinterpret_cast<Uint8*>(buffer->samples.data());
    std::memcpy(work, raw, rawLength);
    SDL_FreeWAV(raw);
    cvt.buf = work;
    cvt.len = static_cast<int>(rawLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL_ConvertAudio is what fills in len_cvt, so without a conversion the raw length counts. At
    // 8 bytes per stereo frame, 4004 bytes give 500 frames and the odd 4 bytes are dropped.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : rawLength;
    const size_t frames = bytes / (sizeof(float) * AudioMixer::kChannels);
    buffer->samples.resize(frames * AudioMixer::kChannels);
    buffer->samples.shrink_to_fit();
    return buffer;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    std::string error;
    auto data = Decode(file, error);
    if (!data) throw SerializationError(file.string() + ": " + error);
    return FromDecoded(file, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromDecoded(const std::filesystem::path& file, std::shared_ptr<const AudioBuffer> data) {
    auto clip = std::make_shared<AudioClip>();
    std::string stem = file.filename().string();
    // Cuts at the last dot only, so "door.open.wav" is named "door.open".
    clip->name_ = stem.substr(0, stem.rfind('.'));
    clip->source_ = file;
    // SetData reads the frame count through the pointer, so null becomes an empty buffer and the
    // clip has length 0.
    clip->SetData(data ? std::move(data) : std::make_shared<const AudioBuffer>());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::shared_ptr<const AudioBuffer> data) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->SetData(data ? std::move(data) : std::make_shared<const AudioBuffer>());
    return clip;
}

int AudioClip::frequency() const { return AudioMixer::kSampleRate; }

void AudioClip::SetData(std::shared_ptr<const AudioBuffer> data) {
    data_ = std::move(data);
    frames_ = data_->frames();
    length_ = static_cast<float>(static_cast<double>(frames_) / AudioMixer::kSampleRate);
    loadState_ = AudioDataLoadState::Loaded;
}

bool AudioClip::LoadAudioData() {
    if (data_) return true;
    if (source_.empty()) return false;
    std::string error;
    auto data = Decode(source_, error);
    if (!data) {
        // data_ is still null here, so a later call tries the file again.
        loadState_ = AudioDataLoadState::Failed;
        return false;
    }
    SetData(std::move(data));
    return true;
}

bool AudioClip::UnloadAudioData() {
    // a clip made in code has nowhere to read its data back from
    if (source_.empty()) return false;
    data_.reset();
    loadState_ = AudioDataLoadState::Unloaded;
    return true;
}

}  // namespace engine
