#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

/// Scene-wide drawing settings, kept per engine: the sky the frame clears to and the ambient
/// light. Without an engine the getters answer the defaults (no sky material: the default sky).
class RenderSettings {
public:
    /// The material the sky pass draws ("Skybox" shader); null draws the default daylight sky.
    static std::shared_ptr<Material> skybox();
    static void set_skybox(std::shared_ptr<Material> material);

    /// Scales the sky-coloured light every surface receives from above (default 1).
    static float ambientIntensity();
    static void set_ambientIntensity(float value);
};

}  // namespace engine
