/*
 * Keeps the sky, the ambient light and the quality choices in one RenderState per World, which the
 * static getters and setters reach through State(). The state reads the project's quality file as
 * it is constructed, so the start level is in place before the first getter answers. Without a
 * World the getters fall back to defaults and the setters do nothing. The level's figures are
 * looked up in levels() by the current index, which the file check and the clamp in
 * SetQualityLevel keep in range.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/object/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/SettingsFile.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/render/QualitySettings.h"

namespace engine {

namespace {

// Filled completely before anything is copied into RenderState, so a file that fails halfway
// leaves no setting half applied.
struct QualityFile {
    SettingsNotes notes;
    int startLevel = QualitySettings::kDefaultLevel;
    bool showFrameTime = false;

    template <class V>
    void Reflect(V& v) {
        v("notes", notes);
        v("startLevel", startLevel);
        v("showFrameTime", showFrameTime);
    }
};

struct RenderState {
    RenderState() {
        const std::filesystem::path file = Resources::Find("ProjectSettings/Quality", {".json"});
        // A project without the file is normal: the defaults stay and nothing is logged.
        if (file.empty()) return;
        try {
            const QualityFile settings = ReadSettingsText<QualityFile>(ReadFileText(file), file.string());
            const int last = static_cast<int>(QualitySettings::levels().size()) - 1;
            // With six levels `last` is 5, so a startLevel of 6 throws to the catch below;
            // showFrameTime is then not taken either, since both are copied only after this check.
            if (settings.startLevel < 0 || settings.startLevel > last)
                throw SerializationError(file.string() + ": field 'startLevel': " + std::to_string(settings.startLevel) +
                                         " is not a level from 0 to " + std::to_string(last));
            qualityLevel = settings.startLevel;
            showFrameTime = settings.showFrameTime;
        } catch (const SerializationError& e) {
            Log::Error(std::string("The quality settings were not applied: ") + e.what());
        }
    }
    // These initialisers run before the constructor's body, so its early return and its catch both
    // leave usable defaults.
    std::shared_ptr<Material> skybox;
    float ambientIntensity = 1.0f;
    int qualityLevel = QualitySettings::kDefaultLevel;
    int targetFrameRate = -1;
    bool showFrameTime = false;
    bool softwareRasterizer = false;
};

RenderState* State() {
    World* world = World::CurrentOrNull();
    return world ? &world->Service<RenderState>() : nullptr;
}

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
    // A negative value becomes 0, so the ambient light can be turned off but never subtracts.
    if (auto* s = State()) s->ambientIntensity = std::max(0.0f, value);
}

const std::vector<QualitySettings::Level>& QualitySettings::levels() {
    // The order matters: the index is the quality level, and stepping and adaptationCeiling() rely
    // on lowest first. Index 3, the default, is High: scale 1, 1024 texels, soft shadows to 40 m,
    // one sample.
    static const std::vector<Level> kLevels = {
        {"Very Low", 0.5f, 0, false, 0, 1},    {"Low", 0.625f, 512, false, 30, 1},
        {"Medium", 0.75f, 1024, false, 35, 1}, {"High", 1.0f, 1024, true, 40, 1},
        {"Very High", 1.0f, 2048, true, 50, 2}, {"Ultra", 1.0f, 4096, true, 60, 4},
    };
    return kLevels;
}
const std::vector<std::string>& QualitySettings::names() {
    // Built once from levels(), so an index means the same level in both lists.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> n;
        for (const Level& l : levels()) n.emplace_back(l.name);
        return n;
    }();
    return kNames;
}
int QualitySettings::GetQualityLevel() {
    auto* s = State();
    return s ? s->qualityLevel : kDefaultLevel;
}
void QualitySettings::SetQualityLevel(int index, bool) {
    // Out-of-range requests land on the nearest end: 9 becomes 5 and -2 becomes 0.
    if (auto* s = State()) s->qualityLevel = std::clamp(index, 0, static_cast<int>(names().size()) - 1);
}
// Stepping past the top is harmless: from 5 it asks for 6, which is clamped back to 5.
void QualitySettings::IncreaseLevel(bool apply) { SetQualityLevel(GetQualityLevel() + 1, apply); }
void QualitySettings::DecreaseLevel(bool apply) { SetQualityLevel(GetQualityLevel() - 1, apply); }
int QualitySettings::shadowMapSize() { return levels()[static_cast<size_t>(GetQualityLevel())].shadowMapSize; }
float QualitySettings::renderScale() { return levels()[static_cast<size_t>(GetQualityLevel())].renderScale; }
int QualitySettings::msaa() { return levels()[static_cast<size_t>(GetQualityLevel())].msaa; }
bool QualitySettings::softShadows() { return levels()[static_cast<size_t>(GetQualityLevel())].softShadows; }
float QualitySettings::shadowDistance() { return levels()[static_cast<size_t>(GetQualityLevel())].shadowDistance; }
int QualitySettings::adaptationCeiling() {
    int top = static_cast<int>(levels().size()) - 1;
    // Walks down from Ultra (4 samples) past Very High (2) and stops at High (1), giving 3; `top >
    // 0` ends the walk even if no level were free of MSAA.
    if (softwareRasterizer())
        while (top > 0 && levels()[static_cast<size_t>(top)].msaa > 1) --top;
    return top;
}
bool QualitySettings::softwareRasterizer() {
    auto* s = State();
    return s && s->softwareRasterizer;
}
void QualitySettings::set_softwareRasterizer(bool value) {
    if (auto* s = State()) s->softwareRasterizer = value;
}
bool QualitySettings::showFrameTime() {
    auto* s = State();
    return s && s->showFrameTime;
}
int QualitySettings::targetFrameRate() {
    auto* s = State();
    return s ? s->targetFrameRate : -1;
}
void QualitySettings::set_targetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, so readers have one value to test for no cap.
    if (auto* s = State()) s->targetFrameRate = fps <= 0 ? -1 : fps;
}

}  // namespace engine
