/*
 * Stores the sky, ambient light, quality level and frame rate cap behind the static functions of
 * RenderSettings and QualitySettings. Both classes share one RenderState, fetched from the current
 * World on each call, so switching worlds switches the settings. With no world, getters answer
 * defaults and setters do nothing.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <array>

#include "engine/object/World.h"
#include "engine/render/QualitySettings.h"

namespace engine {

namespace {

// These initial values must agree with what the getters return when there is no world.
struct RenderState {
    std::shared_ptr<Material> skybox;
    float ambientIntensity = 1.0f;
    int qualityLevel = QualitySettings::kDefaultLevel;
    int targetFrameRate = -1;
};

RenderState* State() {
    World* world = World::CurrentOrNull();
    return world ? &world->Service<RenderState>() : nullptr;
}

// Indexed by quality level, so it needs one entry for each of the names.
constexpr std::array<int, 6> kShadowSizes = {0, 512, 1024, 1024, 2048, 2048};

}  // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    auto* s = State();
    return s ? s->skybox : nullptr;
}
void RenderSettings::set_skybox(std::shared_ptr<Material> material) {
    if (auto* s = State()) s->skybox = std::move(material);
}
float RenderSettings::ambientIntensity() {
    auto* s = State();
    return s ? s->ambientIntensity : 1.0f;
}
void RenderSettings::set_ambientIntensity(float value) {
    // Negative values become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    if (auto* s = State()) s->ambientIntensity = std::max(0.0f, value);
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return kNames;
}
int QualitySettings::GetQualityLevel() {
    auto* s = State();
    return s ? s->qualityLevel : kDefaultLevel;
}
void QualitySettings::SetQualityLevel(int index, bool) {
    // The clamp keeps shadowMapSize inside its table and lets stepping stop at the ends:
    // increasing from 5 asks for 6 and stays at 5.
    if (auto* s = State()) s->qualityLevel = std::clamp(index, 0, static_cast<int>(names().size()) - 1);
}
void QualitySettings::IncreaseLevel(bool apply) { SetQualityLevel(GetQualityLevel() + 1, apply); }
void QualitySettings::DecreaseLevel(bool apply) { SetQualityLevel(GetQualityLevel() - 1, apply); }
int QualitySettings::shadowMapSize() { return kShadowSizes[static_cast<size_t>(GetQualityLevel())]; }
int QualitySettings::targetFrameRate() {
    auto* s = State();
    return s ? s->targetFrameRate : -1;
}
void QualitySettings::set_targetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, so callers have one value to test for no cap.
    if (auto* s = State()) s->targetFrameRate = fps <= 0 ? -1 : fps;
}

}  // namespace engine
