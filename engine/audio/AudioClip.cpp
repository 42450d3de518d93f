#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/resources/SerializationError.h"

namespace engine {

namespace {

struct WavFree {
    void operator()(Uint8* raw) const { SDL_FreeWAV(raw); }
};

std::string SdlErrorOr(const char* fallback) {
    std::string error = SDL_GetError();
    return error.empty() ? fallback : error;
}

// Reads a WAV stream (and closes it) and converts it to the mixer's format, refusing any header
// outside the clip limits before the conversion's buffer is sized from it.
std::shared_ptr<AudioBuffer> DecodeStream(SDL_RWops* stream, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* rawData = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &rawData, &rawLength)) {
        error = SdlErrorOr("not a readable sound file");
        return nullptr;
    }
    std::unique_ptr<Uint8, WavFree> raw(rawData);
    if (spec.channels < 1 || spec.channels > AudioClip::kMaxChannels) {
        error = std::to_string(spec.channels) + " channels; at most " + std::to_string(AudioClip::kMaxChannels) +
                " are supported";
        return nullptr;
    }
    if (spec.freq < AudioClip::kMinSampleRate || spec.freq > AudioClip::kMaxSampleRate) {
        error = "sample rate " + std::to_string(spec.freq) + " Hz is outside " +
                std::to_string(AudioClip::kMinSampleRate) + " to " + std::to_string(AudioClip::kMaxSampleRate) + " Hz";
        return nullptr;
    }
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes == 0) {
        error = "a sample format without a size";
        return nullptr;
    }
    // a partial frame at the end is dropped: the converters work on whole frames
    const size_t inputFrames = rawLength / frameBytes;
    const size_t inputBytes = inputFrames * frameBytes;
    const double seconds = static_cast<double>(inputFrames) / spec.freq;
    if (seconds > AudioClip::kMaxSeconds) {
        error = "lasts " + std::to_string(static_cast<long long>(seconds)) + " s; a clip lasts at most " +
                std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) + " s";
        return nullptr;
    }
    auto buffer = std::make_shared<AudioBuffer>();
    // a file with a header and no samples is an empty clip
    if (inputBytes == 0) return buffer;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, AudioMixer::kChannels,
                          AudioMixer::kSampleRate) < 0) {
        error = SdlErrorOr("no conversion to the mixer's format");
        return nullptr;
    }
    // converted in place in the buffer's own storage (the conversion needs len_mult times the
    // input), then cut to the converted length: one allocation and no copy of the samples
    const size_t workBytes = inputBytes * static_cast<size_t>(std::max(cvt.len_mult, 1));
    if (workBytes > AudioClip::kMaxWorkBytes) {
        error = "converting it needs " + std::to_string(workBytes) + " bytes; at most " +
                std::to_string(AudioClip::kMaxWorkBytes) + " are allowed";
        return nullptr;
    }
    buffer->samples.resize((workBytes + sizeof(float) - 1) / sizeof(float));
    auto* work = reinterpret_cast<Uint8*>(buffer->samples.data());
    std::memcpy(work, raw.get(), inputBytes);
    raw.reset();
    cvt.buf = work;
    cvt.len = static_cast<int>(inputBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SdlErrorOr("the conversion to the mixer's format failed");
        return nullptr;
    }
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : inputBytes;
    const size_t frames = bytes / (sizeof(float) * AudioMixer::kChannels);
    buffer->samples.resize(frames * AudioMixer::kChannels);
    buffer->samples.shrink_to_fit();
    return buffer;
}

std::string TooLarge(Sint64 size) {
    return "the file has " + std::to_string(size) + " bytes; a sound file has at most " +
           std::to_string(AudioClip::kMaxFileBytes);
}

}  // namespace

std::shared_ptr<AudioBuffer> AudioClip::Decode(const std::filesystem::path& file, std::string& error) {
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!stream) {
        error = SdlErrorOr("cannot be opened");
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(stream);
    if (size < 0 || static_cast<Uint64>(size) > kMaxFileBytes) {
        error = size < 0 ? std::string("not a regular file") : TooLarge(size);
        SDL_RWclose(stream);
        return nullptr;
    }
    return DecodeStream(stream, error);
}

std::shared_ptr<AudioBuffer> AudioClip::DecodeBytes(const void* bytes, size_t size, std::string& error) {
    if (size == 0) {
        error = "an empty file";
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        error = TooLarge(static_cast<Sint64>(size));
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream) {
        error = SdlErrorOr("cannot be read");
        return nullptr;
    }
    return DecodeStream(stream, error);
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
    clip->name_ = stem.substr(0, stem.rfind('.'));
    clip->source_ = file;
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
