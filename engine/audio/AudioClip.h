#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioDataLoadState.h"
#include "engine/resources/Asset.h"

namespace engine {

/// A sound loaded from a ".wav" file under the asset folder (PCM, float or ADPCM; it is converted
/// to the mixer's format while loading). Its length is known once the file was read, also after
/// its data was unloaded. Main thread only.
///
/// Decoding is bounded whatever the header claims: a file outside the limits below is refused
/// before the conversion allocates anything, and a chunk whose length runs past the end of the
/// file is read as far as the file goes, so a small damaged file cannot cost gigabytes.
class AudioClip : public Asset {
public:
    /// Larger files are refused unread; room for ten minutes of 16-bit stereo at 48 kHz.
    static constexpr size_t kMaxFileBytes = size_t{128} << 20;
    /// The sample rates accepted, from telephone quality to studio masters. A lower rate is what
    /// turns a few bytes into a huge resampled buffer (1 Hz to the mixer's rate is 44,100 times).
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    /// Up to 7.1 surround; the mixer folds every layout to stereo.
    static constexpr int kMaxChannels = 8;
    /// The longest clip: the game's music loops last a few minutes.
    static constexpr double kMaxSeconds = 600.0;
    /// The conversion's working buffer at most (the input times the conversion's growth); the
    /// decoded result is smaller still, at most kMaxSeconds of stereo float (about 212 MB).
    static constexpr size_t kMaxWorkBytes = size_t{512} << 20;

    static std::vector<std::string> Extensions() { return {".wav"}; }
    /// Reads and decodes the whole file; throws SerializationError naming it when it is not a
    /// readable sound file.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    /// A clip made in code from ready data (tests, generated sounds).
    static std::shared_ptr<AudioClip> Create(const std::string& name, std::shared_ptr<const AudioBuffer> data);
    /// A clip over data already decoded from `file` (background loads); it can reload from there.
    static std::shared_ptr<AudioClip> FromDecoded(const std::filesystem::path& file, std::shared_ptr<const AudioBuffer> data);
    /// Decodes a sound file; thread-safe. Null with `error` set when it cannot be read or is
    /// outside the limits above (the error says which value; callers prefix the file name).
    static std::shared_ptr<AudioBuffer> Decode(const std::filesystem::path& file, std::string& error);
    /// Decodes the bytes of a sound file held in memory, as Decode does.
    static std::shared_ptr<AudioBuffer> DecodeBytes(const void* bytes, size_t size, std::string& error);

    /// The file name without extension (or the name given to Create).
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int samples() const { return static_cast<int>(frames_); }
    int frequency() const;

    AudioDataLoadState loadState() const { return loadState_; }
    /// True (the default) when the data stays in memory from loading on; LoadAudioData and
    /// UnloadAudioData are then left to the clip's owner.
    bool preloadAudioData() const { return preloadAudioData_; }
    void set_preloadAudioData(bool value) { preloadAudioData_ = value; }
    /// Reads the data again from the file; false (and Failed) when that fails. A clip made in
    /// code keeps its data and answers true.
    bool LoadAudioData();
    /// Drops the data; sources already playing it keep their own reference until they stop.
    bool UnloadAudioData();

    /// The data, or null while unloaded.
    std::shared_ptr<const AudioBuffer> data() const { return data_; }

private:
    void SetData(std::shared_ptr<const AudioBuffer> data);

    std::string name_;
    std::filesystem::path source_;
    std::shared_ptr<const AudioBuffer> data_;
    size_t frames_ = 0;
    float length_ = 0.0f;
    AudioDataLoadState loadState_ = AudioDataLoadState::Unloaded;
    bool preloadAudioData_ = true;
};

}  // namespace engine
