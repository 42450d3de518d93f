/*
 * Builds mixer groups from JSON files or in code and works out their combined gain. Loading is
 * recursive: a "parent" member loads another group through Resources, while Reading holds the
 * files in progress. A group's parent is set only while it is being built, so gain can walk the
 * chain on the mixer thread without a lock and reads just the atomic volume and mute.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>
#include <set>

#include "engine/reflect/FieldCodec.h"
#include "engine/resources/SerializationError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// groups being read right now, so a parent chain that comes back to itself is an error, not a hang
std::set<std::filesystem::path>& Reading() {
    static std::set<std::filesystem::path> r;
    return r;
}
}  // namespace

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::LoadFile(const std::filesystem::path& file) {
    const std::string where = file.string() + ": ";
    Json j;
    try {
        j = Json::parse(ReadFileText(file));
    } catch (const Json::parse_error& e) {
        throw SerializationError(where + "not JSON: " + e.what());
    }
    if (!j.is_object()) throw SerializationError(where + "a mixer group is a JSON object");
    auto group = std::make_shared<AudioMixerGroup>();
    std::string stem = file.filename().string();
    // Cuts at the first dot because the extension itself has two: "ui.mixer.json" gives "ui".
    group->name_ = stem.substr(0, stem.find('.'));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "volume") {
            if (!it->is_number()) throw SerializationError(where + "field 'volume': expected a number");
            group->set_volume(it->get<float>());
        } else if (key == "mute") {
            if (!it->is_boolean()) throw SerializationError(where + "field 'mute': expected true or false");
            group->set_mute(it->get<bool>());
        } else if (key == "parent") {
            if (!it->is_string()) throw SerializationError(where + "field 'parent': expected a resource path");
            const std::string path = it->get<std::string>();
            // The insert fails when this file is already being read. If a names b as its parent
            // and b names a, the second read of a stops here.
            if (!Reading().insert(file).second)
                throw SerializationError(where + "field 'parent': the groups' parents form a loop");
            std::shared_ptr<AudioMixerGroup> parent;
            try {
                parent = Resources::Load<AudioMixerGroup>(path);
            } catch (...) {
                // The entry must go on failure too, or the next attempt to load this file would be
                // reported as a loop.
                Reading().erase(file);
                throw;
            }
            Reading().erase(file);
            if (!parent) throw SerializationError(where + "field 'parent': unknown resource path '" + path + "'");
            group->parent_ = parent;
        } else {
            // A misspelt member is an error, so it cannot silently leave a default in place.
            throw SerializationError(where + "field '" + key + "': unknown field");
        }
    }
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(const std::string& name, std::shared_ptr<AudioMixerGroup> parent) {
    auto group = std::make_shared<AudioMixerGroup>();
    group->name_ = name;
    group->parent_ = std::move(parent);
    return group;
}

void AudioMixerGroup::set_volume(float value) {
    // Written as a negated test so that NaN, which fails every ordered comparison, also becomes 0.
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    // Relaxed order is enough because the value stands alone and publishes no other data.
    volume_.store(value, std::memory_order_relaxed);
}

float AudioMixerGroup::gain() const {
    float g = 1.0f;
    // A volume of 0.5 under a parent of 0.8 gives 0.4; a muted group anywhere in the chain ends
    // the walk with 0.
    for (const AudioMixerGroup* group = this; group; group = group->parent_.get()) {
        if (group->mute()) return 0.0f;
        g *= group->volume();
    }
    return g;
}

}  // namespace engine
