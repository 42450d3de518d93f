#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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

uint32_t Read32(const std::vector<Uint8>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void Write32(std::vector<Uint8>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<Uint8>(value >> (8 * i));
}

// SDL's reader allocates each chunk's buffer at the length its header claims before reading
// it, so a damaged length (or a streaming recorder's placeholder 0xffffffff) would cost up to
// 4 GB for a few bytes of file. A chunk claiming more than the file holds is cut to what is
// there, which SDL's reader would be left with after reading anyway. The reader also takes a
// form without its "RIFF" header, starting at "WAVE", so that one is walked too.
void CutChunksToTheFile(std::vector<Uint8>& bytes) {
    size_t at = 0;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        if (Read32(bytes, 4) > bytes.size() - 8) Write32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
        at = 12;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0) {
        at = 4;
    } else {
        return;
    }
    while (at + 8 <= bytes.size()) {
        const size_t available = bytes.size() - (at + 8);
        size_t length = Read32(bytes, at + 4);
        if (length > available) {
            length = available;
            Write32(bytes, at + 4, static_cast<uint32_t>(length));
        }
        at += 8 + length + (length & 1);
    }
}

// Reads a WAV file's bytes and converts them to the mixer's format, refusing any header outside
// the clip limits before the conversion's buffer is sized from it.
std::shared_ptr<AudioBuffer> DecodeWav(std::vector<Uint8> wav, std::string& error) {
    if (wav.empty()) {
        error = "an empty file";
        return nullptr;
    }
    CutChunksToTheFile(wav);
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!stream) {
        error = SdlErrorOr("cannot be read");
        return nullptr;
    }
    SDL_AudioSpec spec;
    Uint8* rawData = nullptr;
    Uint32 rawLength = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &rawData, &rawLength)) {
        error = SdlErrorOr("not a readable sound file");
        return nullptr;
    }
    std::unique_ptr<Uint8, WavFree> raw(rawData);
    // SDL holds its own copy of the samples now
    std::vector<Uint8>().swap(wav);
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

std::string TooLarge(uintmax_t size) {
    return "the file has " + std::to_string(size) + " bytes; a sound file has at most " +
           std::to_string(AudioClip::kMaxFileBytes);
}

}  // namespace

std::shared_ptr<AudioBuffer> AudioClip::Decode(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = ec ? ec.message() : std::string("not a regular file");
        return nullptr;
    }
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        error = TooLarge(size);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<Uint8> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot be read";
        return nullptr;
    }
    return DecodeWav(std::move(bytes), error);
}

std::shared_ptr<AudioBuffer> AudioClip::DecodeBytes(const void* bytes, size_t size, std::string& error) {
    if (size > kMaxFileBytes) {
        error = TooLarge(size);
        return nullptr;
    }
    const auto* begin = static_cast<const Uint8*>(bytes);
    return DecodeWav(std::vector<Uint8>(begin, begin + size), error);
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
