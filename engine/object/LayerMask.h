#pragma once

#include <initializer_list>
#include <string>

namespace engine {

/// Layer names of the project (assets/ProjectSettings/TagsAndLayers.json) and mask helpers.
class LayerMask {
public:
    /// The layer number for a name, or -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    /// The name of a layer, or "" for an unnamed one.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<const char*> names);
    /// Forgets the loaded names (after the asset folder changed).
    static void Reload();
};

}  // namespace engine
