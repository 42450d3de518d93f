/*
 * Generates the vertices and indices of the built-in shapes. Build picks a generator with fixed
 * detail, while Sphere and Capsule let the caller choose it for the ring generator they share. The
 * generators add vertices to a Builder first and then join them by index, since its winding test
 * reads the stored positions and normals. Vertices are shared only where both normal and UV agree,
 * so hard edges and texture seams have duplicates.
 */
#include "engine/render/PrimitiveGeometry.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {


// Collects one shape. Indices count from the start of this geometry, so each shape needs a Builder
// of its own.
struct Builder {
    PrimitiveGeometry g;

    // Returns the index of the new vertex, for use in Triangle and Quad.
    uint32_t Vertex(Vector3 p, Vector3 n, float u, float v) {
        g.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
        return static_cast<uint32_t>(g.vertices.size() - 1);
    }

    // winds the triangle so it faces the way its normals point, whatever order it was given in
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        auto pos = [&](uint32_t i) {
            const auto& v = g.vertices[i];
            return Vector3(v.position[0], v.position[1], v.position[2]);
        };
        auto nrm = [&](uint32_t i) {
            const auto& v = g.vertices[i];
            return Vector3(v.normal[0], v.normal[1], v.normal[2]);
        };
        // The cross product points to the side from which a, b, c run counter-clockwise. If it
        // opposes the sum of the three normals, swapping two corners turns the triangle round, so
        // callers need not care about order.
        const Vector3 face = Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a));
        // The squared length is compared, so a triangle goes when twice its area is below 1e-6. At
        // a pole a whole ring falls on one point, and one triangle of each quad there has no area
        // and no usable direction.
        if (face.sqrMagnitude() < 1e-12f) return;  // the pole slivers of a sphere
        if (Vector3::Dot(face, nrm(a) + nrm(b) + nrm(c)) < 0) std::swap(b, c);
        g.indices.insert(g.indices.end(), {a, b, c});
    }

    // The corners must follow the outline in either direction, because the quad is split along a
    // to c; a crossed order would give overlapping triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// rings of a sphere of radius 0.5; the capsule splits them at the equator and moves the
// halves apart, which leaves the cylinder between them
PrimitiveGeometry Rings(int segments, int stacks, float halfGap) {
    Builder b;
    std::vector<std::pair<float, float>> rings;  // polar angle, y offset
    for (int i = 0; i <= stacks; ++i) {
        const float theta = Mathf::PI * static_cast<float>(i) / stacks;
        // The equator is entered twice, upper ring first because the rings run from top to bottom.
        // With 12 stacks, i = 6 gives the angle PI / 2 at offsets 0.5 and -0.5, so the capsule has
        // 14 rings. Both copies keep the same horizontal normals, which suit the straight wall
        // between them.
        if (halfGap > 0 && i == stacks / 2) {
            rings.push_back({theta, halfGap});
            rings.push_back({theta, -halfGap});
        } else {
            rings.push_back({theta, theta < Mathf::PI / 2 ? halfGap : -halfGap});
        }
    }
    const float totalHeight = 1.0f + 2 * halfGap;
    // Each ring repeats its first point at the end with u = 1. Without it the last segment would
    // run u back to 0 and squeeze the whole texture into one strip.
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (const auto& [theta, offset] : rings) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * Mathf::PI * static_cast<float>(j) / segments;
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const Vector3 p = n * 0.5f + Vector3(0, offset, 0);
            // v follows height, not angle: for the capsule totalHeight is 2, so y from -1 to 1
            // maps to 0 to 1.
            b.Vertex(p, n, static_cast<float>(j) / segments, (p.y + totalHeight / 2) / totalHeight);
        }
    }
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = r * stride + j;
            const uint32_t c = (r + 1) * stride + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.g;
}

// Each face has its own four corners, 24 in all, because corners shared between faces could not
// hold a flat normal for each.
PrimitiveGeometry Cube() {
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // two axes across the face
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so the first corner is (0.5, -0.5,
        // -0.5).
        const Vector3 v = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        const uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, 0, 0);
        const uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, 1, 0);
        const uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, 1, 1);
        const uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, 0, 1);
        b.Quad(i0, i1, i2, i3);
    }
    return b.g;
}

PrimitiveGeometry Cylinder(int segments) {
    Builder b;
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2 * Mathf::PI * static_cast<float>(j) / segments;
        const Vector3 n(std::cos(phi), 0, std::sin(phi));
        const float u = static_cast<float>(j) / segments;
        b.Vertex(n * 0.5f + Vector3(0, -1, 0), n, u, 0);
        b.Vertex(n * 0.5f + Vector3(0, 1, 0), n, u, 1);
    }
    // The wall vertices come in pairs, even at the bottom and odd at the top, so segment 0 joins
    // 0, 2, 3, 1.
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) b.Quad(2 * j, 2 * j + 2, 2 * j + 3, 2 * j + 1);
    // The caps get rim vertices of their own, since their normals point along y while the wall's
    // point outwards. Both caps list their triangles in the same order and Triangle turns those
    // that need it.
    for (float side : {1.0f, -1.0f}) {
        const Vector3 n(0, side, 0);
        const uint32_t centre = b.Vertex(Vector3(0, side, 0), n, 0.5f, 0.5f);
        // Must be read after the centre is added and before the rim, so that first + j is rim
        // vertex j.
        const uint32_t first = static_cast<uint32_t>(b.g.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * Mathf::PI * static_cast<float>(j) / segments;
            b.Vertex(Vector3(std::cos(phi) * 0.5f, side, std::sin(phi) * 0.5f), n, 0.5f + std::cos(phi) * 0.5f,
                     0.5f + std::sin(phi) * 0.5f);
        }
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) b.Triangle(centre, first + j, first + j + 1);
    }
    return b.g;
}

PrimitiveGeometry Plane() {
    // a 10x10 grid so lighting and fog interpolate smoothly across a large floor
    Builder b;
    constexpr int n = 10;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = -5.0f + 10.0f * j / n;
            const float z = -5.0f + 10.0f * i / n;
            b.Vertex(Vector3(x, 0, z), Vector3(0, 1, 0), static_cast<float>(j) / n, static_cast<float>(i) / n);
        }
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j) {
            // A row holds n + 1 = 11 vertices, so a + 11 lies one step further along z. The first
            // cell joins 0, 1, 12, 11.
            const uint32_t a = i * (n + 1) + j;
            b.Quad(a, a + 1, a + n + 2, a + n + 1);
        }
    return b.g;
}

PrimitiveGeometry Quad() {
    // faces -z, towards a camera looking down +z at it
    Builder b;
    const Vector3 n(0, 0, -1);
    const uint32_t a = b.Vertex(Vector3(-0.5f, -0.5f, 0), n, 0, 0);
    const uint32_t c = b.Vertex(Vector3(0.5f, -0.5f, 0), n, 1, 0);
    const uint32_t d = b.Vertex(Vector3(0.5f, 0.5f, 0), n, 1, 1);
    const uint32_t e = b.Vertex(Vector3(-0.5f, 0.5f, 0), n, 0, 1);
    b.Quad(a, c, d, e);
    return b.g;
}

}  // namespace

PrimitiveGeometry PrimitiveGeometry::Sphere(int segments, int stacks) { return Rings(segments, stacks, 0.0f); }

PrimitiveGeometry PrimitiveGeometry::Capsule(int segments, int stacks) { return Rings(segments, stacks, 0.5f); }

PrimitiveGeometry PrimitiveGeometry::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Rings(24, 16, 0.0f);
        case PrimitiveType::Capsule: return Rings(20, 12, 0.5f);
        case PrimitiveType::Cylinder: return Cylinder(24);
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
    }
    // Reached only by a value outside the enum, which draws as a cube.
    return Cube();
}

}  // namespace engine
