#pragma once

#include <vector>

#include "engine/math/Rect.h"

namespace engine {

/// One name label's screen rectangle (pixels, y up) and its depth in front of the camera.
struct LabelBox {
    Rect rect;
    float depth = 0;
};

/// Moves labels apart so that no two overlap: the nearest keeps its place, each farther one goes
/// up just above every placed label it would cover, until it is clear. Ties of depth keep the
/// list's order (earlier is nearer), so a frame's outcome depends only on its boxes. Only y
/// changes; widths and heights stay.
void SpreadLabels(std::vector<LabelBox>& boxes);

}  // namespace engine
