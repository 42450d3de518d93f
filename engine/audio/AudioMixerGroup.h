#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

/// An output group of the mixer, loaded from "<path>.mixer.json":
/// {"volume": 0..1, "mute": bool, "parent": "<resource path of another group>"} (all optional).
/// Every source routed to it is scaled by its gain, which includes its parents'. Volume and
/// mute may be changed at run time from the main thread; the mixer thread reads them.
class AudioMixerGroup : public Asset {
public:
    static std::vector<std::string> Extensions() { return {".mixer.json"}; }
    /// Throws SerializationError naming the file and the field for a bad member or a loop of parents.
    static std::shared_ptr<AudioMixerGroup> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<AudioMixerGroup> Create(const std::string& name, std::shared_ptr<AudioMixerGroup> parent = nullptr);

    const std::string& groupName() const { return name_; }
    float volume() const { return volume_.load(std::memory_order_relaxed); }
    /// Clamped to [0, 1]; a value that is not a number counts as 0.
    void set_volume(float value);
    bool mute() const { return mute_.load(std::memory_order_relaxed); }
    void set_mute(bool value) { mute_.store(value, std::memory_order_relaxed); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    /// Volume times the parents' gains; 0 when this group or a parent is muted.
    float gain() const;

private:
    std::string name_;
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> mute_{false};
    std::shared_ptr<AudioMixerGroup> parent_;
};

}  // namespace engine
