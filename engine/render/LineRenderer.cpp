/*
 * Keeps a line's points and enrols the line in a list held by the world that is current at
 * construction; All() gives the list of the world current at the call. Edits go straight to
 * positions_, while WorldPositions and localBounds convert the points on every call, in opposite
 * directions depending on useWorldSpace, so no converted copy can go stale when the transform
 * moves.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace engine {

struct LineRenderer::Registry {
    std::vector<LineRenderer*> lines;
};

LineRenderer::LineRenderer() {
    if (World* world = World::CurrentOrNull()) {
        registry_ = &world->Service<Registry>();
        registry_->lines.push_back(this);
    }
}

LineRenderer::~LineRenderer() {
    // registry_ stays null when no world was current at construction; such a line was never
    // listed. Erasing keeps the order of the rest.
    if (registry_) std::erase(registry_->lines, this);
}

const std::vector<LineRenderer*>& LineRenderer::All() {
    static const std::vector<LineRenderer*> none;
    World* world = World::CurrentOrNull();
    return world ? world->Service<Registry>().lines : none;
}

void LineRenderer::set_positionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { positions_ = points; }

void LineRenderer::SetPosition(int index, Vector3 point) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = point;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> world;
    world.reserve(positions_.size());
    const Matrix4x4 m = transform()->localToWorldMatrix();
    for (const Vector3& p : positions_) world.push_back(m.MultiplyPoint3x4(p));
    return world;
}

Bounds LineRenderer::localBounds() const {
    Bounds b;
    if (positions_.empty()) return b;
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    Vector3 lo, hi;
    for (size_t i = 0; i < positions_.size(); ++i) {
        const Vector3 p = useWorldSpace ? toLocal.MultiplyPoint3x4(positions_[i]) : positions_[i];
        // The first point seeds both corners, since starting from the origin would stretch the box
        // to include it. Points at x 2 and 6 give centre 4 and extents 2, the half size.
        if (i == 0) lo = hi = p;
        lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
    return b;
}

}  // namespace engine
