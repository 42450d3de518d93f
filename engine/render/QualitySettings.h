#pragma once

#include <string>
#include <vector>

namespace engine {

/// The quality levels of the project, lowest first, and the frame rate the player asks for.
/// Kept per engine; a new engine starts at the default level. Shadows follow the level: none at
/// the lowest, then a shadow map of 512, 1024, 1024, 2048 and 2048 texels a side.
class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    /// Clamped to the list. `applyExpensiveChanges` is accepted for callers' sake; the renderer
    /// rebuilds its shadow map lazily either way.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
    /// Texels per side of the shadow map at the current level; 0 for no shadows.
    static int shadowMapSize();

    /// Frames per second the windowed loop caps itself at; -1 for no cap (vsync only).
    static int targetFrameRate();
    static void set_targetFrameRate(int framesPerSecond);

    static constexpr int kDefaultLevel = 3;
};

}  // namespace engine
