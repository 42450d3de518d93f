#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/SceneCollector.h"

namespace engine {

namespace {

constexpr float kBig = 1e30f;

struct Plane {
    Vector3 normal;  ///< towards the inside
    float d = 0;     ///< inside where Dot(normal, p) + d >= 0
    float Side(Vector3 p) const { return Vector3::Dot(normal, p) + d; }
};

// a convex solid given by its eight corners (bit 0: +x side, bit 1: +y, bit 2: +z, as a box's
// are numbered) and its six face planes
struct Solid {
    std::array<Vector3, 8> corners;
    std::array<Plane, 6> planes;

    bool Contains(Vector3 p, float slack) const {
        for (const Plane& plane : planes)
            if (plane.Side(p) < -slack) return false;
        return true;
    }
};

// the twelve edges of a solid numbered as above
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// the faces as corner quads
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

Solid MakeSolid(const std::array<Vector3, 8>& corners) {
    Solid s;
    s.corners = corners;
    Vector3 centre;
    for (const Vector3& c : corners) centre = centre + c * 0.125f;
    for (int f = 0; f < 6; ++f) {
        const Vector3 a = corners[kFaces[f][0]], b = corners[kFaces[f][1]], c = corners[kFaces[f][2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, corners[kFaces[f][3]] - a);
        n = n.normalized();
        Plane p{n, -Vector3::Dot(n, a)};
        if (p.Side(centre) < 0) p = Plane{n * -1.0f, -p.d};
        s.planes[f] = p;
    }
    return s;
}

// a box's corners, numbered as a solid's; a flat box (a floor plane) gets a centimetre of
// thickness, so the faces of its solid have a direction
std::array<Vector3, 8> BoxCorners(const Bounds& b) {
    const Bounds padded(b.center, Vector3::Max(b.size(), Vector3(0.01f, 0.01f, 0.01f)));
    const Vector3 lo = padded.min(), hi = padded.max();
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i) c[i] = Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    return c;
}

// Calls `point` with every vertex of the intersection of two convex solids (and perhaps a few
// more points inside both): corners of each inside the other and where the edges of each cross
// the faces of the other.
template <class F>
void ForIntersection(const Solid& a, const Solid& b, F&& point) {
    const float slack = 1e-3f;
    for (const auto* pair : {&a, &b}) {
        const Solid& s = *pair;
        const Solid& other = pair == &a ? b : a;
        for (const Vector3& c : s.corners)
            if (other.Contains(c, slack)) point(c);
        for (const auto& e : kEdges) {
            const Vector3 p = s.corners[e[0]], q = s.corners[e[1]];
            for (const Plane& plane : other.planes) {
                const float sp = plane.Side(p), sq = plane.Side(q);
                if ((sp < 0) == (sq < 0)) continue;
                const Vector3 x = p + (q - p) * (sp / (sp - sq));
                if (other.Contains(x, slack) && s.Contains(x, slack)) point(x);
            }
        }
    }
}

}  // namespace

ShadowFit::Result ShadowFit::Fit(const SceneFrame::View& view, const std::vector<Box>& boxes, Vector3 sunForward,
                                 float distance, int mapSize) {
    // the view's frustum from its near plane to `distance` along its axis
    const Matrix4x4 inverse = view.viewProjection.inverse();
    std::array<Vector3, 8> corners;
    Vector3 nearMid, farMid;
    for (int i = 0; i < 4; ++i) {
        const float x = i & 1 ? 1.0f : -1.0f, y = i & 2 ? 1.0f : -1.0f;
        corners[i] = inverse.MultiplyPoint(Vector3(x, y, -1.0f));
        corners[i + 4] = inverse.MultiplyPoint(Vector3(x, y, 1.0f));
        nearMid = nearMid + corners[i] * 0.25f;
        farMid = farMid + corners[i + 4] * 0.25f;
    }
    const Vector3 axis = (farMid - nearMid).normalized();
    const float nearDepth = Vector3::Dot(nearMid - view.position, axis);
    const float farDepth = Vector3::Dot(farMid - view.position, axis);
    const float t = farDepth > nearDepth ? std::clamp((distance - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f) : 1.0f;
    for (int i = 0; i < 4; ++i) corners[i + 4] = corners[i] + (corners[i + 4] - corners[i]) * t;
    const Solid slice = MakeSolid(corners);

    // the sun's space: a rotation only, looking down -z as every view does; it does not turn
    // with the camera, so the texel grid stays put while the camera turns (laid along the view,
    // the rectangle would be no smaller: what a camera sees of the ground is a trapezoid)
    const Matrix4x4 light = SceneCollector::ViewFromPose(Vector3::zero(), Quaternion::LookRotation(sunForward));
    Bounds sliceBox(corners[0], Vector3::zero());
    for (const Vector3& c : corners) sliceBox.Encapsulate(c);

    // across the sun: the receivers as far as the cut frustum holds them
    Vector3 lo(kBig, kBig, kBig), hi(-kBig, -kBig, -kBig);
    auto take = [&](Vector3 world) {
        const Vector3 p = light.MultiplyPoint3x4(world);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    };
    for (const Box& box : boxes) {
        if (!box.receives || !box.bounds.Intersects(sliceBox)) continue;
        ForIntersection(slice, MakeSolid(BoxCorners(box.bounds)), take);
    }
    if (lo.x > hi.x) {
        for (const Box& box : boxes)
            if (box.receives)
                for (const Vector3& c : BoxCorners(box.bounds)) take(c);
    }
    if (lo.x > hi.x) {  // nothing receives: a small map round the view's point, which is unused
        take(view.position - Vector3(1, 1, 1));
        take(view.position + Vector3(1, 1, 1));
    }

    const float texels = static_cast<float>(std::max(1, mapSize));
    auto snap = [texels](float& a, float& b) {
        // a metre more than needed keeps the corner's move to whole texels inside the slack
        const float size = std::ceil(b - a) + 1.0f;
        const float texel = size / texels;
        const float centre = (a + b) * 0.5f;
        a = std::floor((centre - size * 0.5f) / texel) * texel;
        b = a + size;
    };
    snap(lo.x, hi.x);
    snap(lo.y, hi.y);

    // along the sun: every caster over that rectangle
    for (const Box& box : boxes) {
        if (!box.casts) continue;
        Vector3 cLo(kBig, kBig, kBig), cHi(-kBig, -kBig, -kBig);
        for (const Vector3& c : BoxCorners(box.bounds)) {
            const Vector3 p = light.MultiplyPoint3x4(c);
            cLo = Vector3::Min(cLo, p);
            cHi = Vector3::Max(cHi, p);
        }
        if (cHi.x < lo.x || cLo.x > hi.x || cHi.y < lo.y || cLo.y > hi.y) continue;
        lo.z = std::min(lo.z, cLo.z);
        hi.z = std::max(hi.z, cHi.z);
    }
    // the view looks down -z, so the greatest z is the nearest to the sun
    const float margin = 0.5f;
    const float zNear = -hi.z - margin, zFar = -lo.z + margin;
    return {Matrix4x4::Ortho(lo.x, hi.x, lo.y, hi.y, zNear, zFar) * light, zFar - zNear};
}

}  // namespace engine
