/*
 * Translates between layer names and numbers through a 32-entry table that is read from the
 * project's JSON file on first use and kept until Reload.
 */
#include "engine/object/LayerMask.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

struct LayerNames {
    bool loaded = false;
    std::array<std::string, 32> names;
};

LayerNames& Names() {
    static LayerNames n;
    if (!n.loaded) {
        // Set before reading, so a missing or broken file is not tried again on each lookup; names
        // stored before a fault are kept.
        n.loaded = true;
        n.names.fill("");
        n.names[0] = "Default";
        std::filesystem::path file = Resources::Find("ProjectSettings/TagsAndLayers", {".json"});
        if (file.empty()) return n;
        try {
            auto j = nlohmann::json::parse(ReadFileText(file));
            for (auto& [key, value] : j.at("layers").items()) {
                int layer = std::stoi(key);
                if (layer >= 0 && layer < 32) n.names[static_cast<size_t>(layer)] = value.get<std::string>();
            }
        } catch (const std::exception& e) {
            Log::Error(file.string() + ": cannot read the layer names: " + e.what());
        }
    }
    return n;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int layer = NameToLayer(n);
        // Unknown names add no bit; the names of layers 0 and 3 give 1 | 8 = 9.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::Reload() { Names().loaded = false; }

}  // namespace engine
