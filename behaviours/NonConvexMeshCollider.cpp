/*
 * Approximates a mesh surface with axis-aligned boxes and builds a child collider for each. Awake
 * expands the indexed geometry into a flat list of corners, three per triangle, and hands it to
 * BoxGrid. BoxGrid lays a grid from the mesh's lower corner, marks the cells that
 * TriangleTouchesBox confirms, then merges marked runs along x. The boxes stay in the object's
 * local space, so as children they follow its transform.
 */
#include "behaviours/NonConvexMeshCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveGeometry.h"

namespace arena {

using namespace engine;

namespace {

// Separating-axis test of a triangle against an axis-aligned box at the origin with half
// extents h: the box's three axes, the triangle's normal and the nine edge cross products.
bool TriangleTouchesBox(Vector3 a, Vector3 b, Vector3 c, Vector3 h) {
    const Vector3 v[3] = {a, b, c};
    const auto separated = [&](Vector3 axis) {
        // Parallel edges give a near-zero cross product, which can separate nothing, so such an
        // axis is skipped.
        if (axis.sqrMagnitude() < 1e-12f) return false;
        float lo = Vector3::Dot(v[0], axis), hi = lo;
        for (int i = 1; i < 3; ++i) {
            const float p = Vector3::Dot(v[i], axis);
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        // r is the box's half width projected on the axis. The axis need not be unit length, as
        // lo, hi and r scale alike.
        const float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
        // The comparisons are strict, so a triangle that merely touches the box counts as
        // overlapping.
        return lo > r || hi < -r;
    };
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (const Vector3& axis : axes)
        if (separated(axis)) return false;
    const Vector3 edges[3] = {b - a, c - b, a - c};
    if (separated(Vector3::Cross(edges[0], edges[1]))) return false;
    for (const Vector3& e : edges)
        for (const Vector3& axis : axes)
            if (separated(Vector3::Cross(e, axis))) return false;
    return true;
}

Vector3 CellCorner(long long x, long long y, long long z, float cellSize) {
    return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * cellSize;
}

}  // namespace

std::vector<NonConvexMeshCollider::Cell> NonConvexMeshCollider::BoxGrid(const std::vector<Vector3>& triangles,
                                                                       float cellSize, bool& tooLarge) {
    tooLarge = false;
    std::vector<Cell> cells;
    // The negated test refuses a NaN cell size along with zero and negative ones, before any
    // division by it.
    if (triangles.size() < 3 || !(cellSize > 0.0f)) return cells;
    Vector3 lo = triangles.front(), hi = lo;
    for (const Vector3& p : triangles) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // The small subtraction keeps rounding noise from adding a cell: a quotient of 4.00001 still
    // gives 4. A flat mesh gets one cell on its thin axis.
    const auto count = [&](float extent) { return std::max(1LL, static_cast<long long>(std::ceil(extent / cellSize - 1e-4f))); };
    const long long nx = count(hi.x - lo.x), ny = count(hi.y - lo.y), nz = count(hi.z - lo.z);
    if (nx * ny * nz > kMaxCells) {
        tooLarge = true;
        return cells;
    }
    std::vector<char> marked(static_cast<size_t>(nx * ny * nz), 0);
    // x varies fastest: with nx 4 and ny 3, cell (1, 2, 1) has index (1 * 3 + 2) * 4 + 1 = 21.
    const auto index = [&](long long x, long long y, long long z) { return static_cast<size_t>((z * ny + y) * nx + x); };
    const Vector3 half(cellSize * 0.5f, cellSize * 0.5f, cellSize * 0.5f);
    const auto cellOf = [&](float p, float origin, long long n) {
        // A point on the upper bound falls one past the last cell: an offset of 1 at size 0.25
        // gives 4, clamped to 3 when n is 4.
        return std::clamp(static_cast<long long>(std::floor((p - origin) / cellSize)), 0LL, n - 1);
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const Vector3 tlo = Vector3::Min(a, Vector3::Min(b, c)), thi = Vector3::Max(a, Vector3::Max(b, c));
        // Only cells within the triangle's own bounding box are tested.
        for (long long z = cellOf(tlo.z, lo.z, nz); z <= cellOf(thi.z, lo.z, nz); ++z)
            for (long long y = cellOf(tlo.y, lo.y, ny); y <= cellOf(thi.y, lo.y, ny); ++y)
                for (long long x = cellOf(tlo.x, lo.x, nx); x <= cellOf(thi.x, lo.x, nx); ++x) {
                    char& m = marked[index(x, y, z)];
                    if (m) continue;
                    // The triangle is shifted so that the cell's centre becomes the origin, as the
                    // test expects.
                    const Vector3 centre = lo + CellCorner(x, y, z, cellSize) + half;
                    if (TriangleTouchesBox(a - centre, b - centre, c - centre, half)) m = 1;
                }
    }
    for (long long z = 0; z < nz; ++z)
        for (long long y = 0; y < ny; ++y)
            for (long long x = 0; x < nx; ++x) {
                if (!marked[index(x, y, z)]) continue;
                long long end = x;
                while (end + 1 < nx && marked[index(end + 1, y, z)]) ++end;
                // Cells 2 to 4 at size 0.25 become one box 0.75 long, centred 0.375 past the lower
                // corner of cell 2.
                const float length = static_cast<float>(end - x + 1) * cellSize;
                cells.push_back({lo + CellCorner(x, y, z, cellSize) + Vector3(length * 0.5f, half.y, half.z),
                                 Vector3(length, cellSize, cellSize)});
                // Resumes after the run, so no cell is covered twice.
                x = end;
            }
    return cells;
}

void NonConvexMeshCollider::Awake() {
    PrimitiveType shape = mesh.primitive;
    // A MeshRenderer on the object takes precedence over the mesh field.
    if (const auto* renderer = GetComponent<MeshRenderer>()) shape = renderer->mesh.primitive;
    const PrimitiveGeometry geometry = PrimitiveGeometry::Build(shape);
    std::vector<Vector3> triangles;
    triangles.reserve(geometry.indices.size());
    for (uint32_t i : geometry.indices) {
        const auto& p = geometry.vertices[i].position;
        triangles.emplace_back(p[0], p[1], p[2]);
    }
    bool tooLarge = false;
    const std::vector<Cell> cells = BoxGrid(triangles, cellSize, tooLarge);
    if (tooLarge)
        Log::Error("'" + gameObject()->name() + "': NonConvexMeshCollider cellSize " + std::to_string(cellSize) +
                   " makes more than " + std::to_string(kMaxCells) + " cells; no colliders were built");
    // After a refused grid the list is empty, so this loop builds nothing.
    for (const Cell& cell : cells) {
        GameObject* part = GameObject::Create("NonConvex_Box", transform());
        part->set_tag(gameObject()->tag());
        part->set_layer(gameObject()->layer());
        // The part is already a child here, so the cell centre in mesh space serves directly as
        // its local position.
        part->transform()->set_localPosition(cell.center);
        auto* box = part->AddComponent<BoxCollider>();
        box->set_size(cell.size);
        box->set_isTrigger(isTrigger);
        box->set_material(material);
        built_.emplace_back(part);
    }
    set_enabled(false);
}

}  // namespace arena
