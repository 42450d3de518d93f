#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

/// Scene-wide drawing settings. The sky material is what cameras clear to; null draws the
/// camera's clear colour. Set by game code when a level is built; loading a scene leaves it.
class RenderSettings {
public:
    static std::shared_ptr<Material> skybox() { return skybox_; }
    static void set_skybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

private:
    static inline std::shared_ptr<Material> skybox_;
};

}  // namespace engine
