#pragma once

#include <string>
#include <vector>

namespace engine {

/// The quality levels of the project, lowest first, and the frame rate the player asks for.
/// Kept per engine. A level sets what the renderer spends per frame:
///
/// | level      | render scale | shadow map | shadow edge | shadow distance | MSAA |
/// |------------|--------------|------------|-------------|-----------------|------|
/// | Very Low   | 0.5          | none       | -           | -               | off  |
/// | Low        | 0.625        | 512        | one tap     | 30 m            | off  |
/// | Medium     | 0.75         | 1024       | one tap     | 35 m            | off  |
/// | High       | 1            | 1024       | four taps   | 40 m            | off  |
/// | Very High  | 1            | 2048       | four taps   | 50 m            | 2x   |
/// | Ultra      | 1            | 4096       | four taps   | 60 m            | 4x   |
///
/// The render scale sizes the target the whole frame (scene, labels and canvases) is drawn
/// into; the window copy stretches it to the window. MSAA draws that target multisampled. The
/// shadow map covers what the main view sees up to the shadow distance from its camera
/// (ShadowFit); shadows fade out over the last fifth of it.
///
/// A new engine starts at the level ProjectSettings/Quality.json names ("startLevel", default
/// kDefaultLevel); the same file's "showFrameTime" asks a windowed run to show the frame-time
/// overlay from the start. A broken file is logged, naming it and the field, and the defaults
/// stay.
class QualitySettings {
public:
    struct Level {
        const char* name;
        float renderScale;
        int shadowMapSize;  ///< texels a side; 0 for no shadows
        bool softShadows;
        float shadowDistance;  ///< metres from the camera; 0 with no shadows
        int msaa;  ///< samples a pixel of the frame target; 1 for none
    };
    static const std::vector<Level>& levels();
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    /// Clamped to the list. `applyExpensiveChanges` is accepted for callers' sake; the renderer
    /// rebuilds its targets lazily either way.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
    /// The current level's figures.
    static int shadowMapSize();
    static float renderScale();
    static bool softShadows();
    static float shadowDistance();
    static int msaa();

    /// The highest level the quality adapter steps up to: the top one, or on a software
    /// rasteriser the highest without MSAA (it rasterises every sample: a frame of Very High or
    /// Ultra takes seconds there). A level set directly is not capped.
    static int adaptationCeiling();
    /// Whether the attached device rasterises in software (RenderSystem sets it when attaching).
    static bool softwareRasterizer();
    static void set_softwareRasterizer(bool value);

    /// Frames per second the windowed loop caps itself at; -1 for no cap (vsync only).
    static int targetFrameRate();
    static void set_targetFrameRate(int framesPerSecond);

    /// "showFrameTime" of the project's quality settings.
    static bool showFrameTime();

    static constexpr int kDefaultLevel = 3;
};

}  // namespace engine
