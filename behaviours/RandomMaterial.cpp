/*
 * Gives the object's renderer one randomly picked entry of Materials, from Start.
 */
#include "behaviours/RandomMaterial.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"

namespace arena {

void RandomMaterial::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    // An empty list has to leave here, as the pick below would have no entry to index.
    if (!renderer || Materials.empty()) return;
    renderer->material = Materials[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Materials.size())))];
}

}  // namespace arena
