/*
 * Keeps a line renderer's points in step with the shape fields by comparing them each frame with
 * the values last used.
 */
#include "behaviours/CircleLineRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace arena {

using namespace engine;

void CircleLineRenderer::Start() {
    line = GetComponent<LineRenderer>();
    CreatePoints();
}

void CircleLineRenderer::Update() {
    if (segments != _lastSegments || xradius != _lastXradius || yradius != _lastYradius ||
        StartAngle != _lastStartAngle || EndAngle != _lastEngAngle)
        CreatePoints();
}

void CircleLineRenderer::CreatePoints() {
    // Remembered even without a line renderer, so Update does not call again every frame for the
    // same values.
    _lastSegments = segments;
    _lastXradius = xradius;
    _lastYradius = yradius;
    _lastStartAngle = StartAngle;
    _lastEngAngle = EndAngle;
    LineRenderer* target = line.get();
    if (!target) return;
    target->useWorldSpace = false;
    std::vector<Vector3> points;
    if (segments > 0) {
        points.reserve(static_cast<size_t>(segments) + 1);
        const float step = 360.0f / static_cast<float>(segments);
        const float end = StartAngle + EndAngle;
        float a = StartAngle;
        // The inclusive bound gives the closing point: 4 segments over 360 yield 0, 90, 180, 270,
        // 360.
        for (int i = 0; i <= segments; ++i) {
            const float r = a * Mathf::Deg2Rad;
            points.emplace_back(std::sin(r) * xradius, std::cos(r) * yradius, 0.0f);
            a = std::min(end, a + step);
        }
    }
    // With zero segments the empty list replaces the earlier points.
    target->SetPositions(points);
}

}  // namespace arena
