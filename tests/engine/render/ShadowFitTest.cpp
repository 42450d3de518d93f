// Where the shadow map lies: over what the camera sees of the receivers up to the shadow
// distance, deep enough for every caster over it, on a texel grid that does not move with the
// camera, and over all receivers when the camera sees none of them.
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SceneCollector.h"

namespace engine {
namespace {

constexpr float kDistance = 40.0f;
constexpr int kMap = 1024;

SceneFrame::View ArenaView(Vector3 eye, Vector3 target) {
    SceneFrame::View v;
    v.position = eye;
    v.view = SceneCollector::ViewFromPose(eye, Quaternion::LookRotation(target - eye));
    v.projection = Matrix4x4::Perspective(50.0f, 16.0f / 9.0f, 0.3f, 500.0f);
    v.viewProjection = v.projection * v.view;
    return v;
}

Vector3 Sun() { return (SceneCollector::DefaultSunRotation() * Vector3::forward()).normalized(); }

// the arena's floor, a character on it and scenery far beyond the walls
std::vector<ShadowFit::Box> Arena() {
    return {{Bounds({0, 0, 0}, {60, 0, 60}), false, true},
            {Bounds({0, 1, 0}, {1, 2, 1}), true, true},
            {Bounds({0, 10, 250}, {600, 40, 60}), true, true}};
}

// the map's side lengths in metres, read off the orthographic scale of x and y
float Width(const Matrix4x4& m) { return 2.0f / std::hypot(m(0, 0), m(0, 1), m(0, 2)); }
float Height(const Matrix4x4& m) { return 2.0f / std::hypot(m(1, 0), m(1, 1), m(1, 2)); }

bool InsideMap(const Matrix4x4& lightViewProj, Vector3 world) {
    const Vector3 p = lightViewProj.MultiplyPoint(world);
    return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f && std::abs(p.z) <= 1.0f;
}

TEST(ShadowFit, CoversTheFloorInViewUpToTheDistanceAndLittleMore) {
    const SceneFrame::View view = ArenaView({0, 16, -17}, {0, -0.5f, 0});
    const ShadowFit::Result fit = ShadowFit::Fit(view, Arena(), Sun(), kDistance, kMap);
    int seen = 0, mapped = 0;
    for (float x = -30; x <= 30; x += 0.5f)
        for (float z = -30; z <= 30; z += 0.5f) {
            const Vector3 p(x, 0, z);
            mapped += InsideMap(fit.lightViewProj, p);
            const Vector3 ndc = view.viewProjection.MultiplyPoint(p);
            const bool inView = std::abs(ndc.x) <= 1 && std::abs(ndc.y) <= 1 && std::abs(ndc.z) <= 1;
            if (!inView || (p - view.position).magnitude() > kDistance) continue;
            ++seen;
            ASSERT_TRUE(InsideMap(fit.lightViewProj, p)) << "floor point " << x << ", " << z << " has no shadow";
        }
    EXPECT_GT(seen, 1000);
    // the whole floor seen from this sun, or the scenery, would be far wider
    // A rectangle round the trapezoid the camera sees of the floor holds about twice its area;
    // the whole floor as the sun sees it (or the scenery) would be far more.
    EXPECT_LT(mapped, seen * 5 / 2) << "the map spends its texels on floor out of view";
    EXPECT_LT(Width(fit.lightViewProj), 60.0f);
    EXPECT_LT(Height(fit.lightViewProj), 60.0f);
}

TEST(ShadowFit, ReachesCastersOutsideTheViewThatShadeWhatItSees) {
    const SceneFrame::View view = ArenaView({0, 16, -17}, {0, -0.5f, 0});
    const Vector3 sun = Sun();
    // a tall pillar whose top stands far towards the sun from the character at the origin
    std::vector<ShadowFit::Box> boxes = Arena();
    const Vector3 top = Vector3(0, 1, 0) - sun * 60.0f;
    boxes.push_back({Bounds(top, {2, 2, 2}), true, false});
    const ShadowFit::Result fit = ShadowFit::Fit(view, boxes, sun, kDistance, kMap);
    EXPECT_TRUE(InsideMap(fit.lightViewProj, top)) << "a caster between the sun and the view was cut off";
    EXPECT_GT(fit.depthRange, 60.0f);
}

TEST(ShadowFit, TheTexelGridStaysPutAsTheCameraGlides) {
    const Vector3 mark(3.3f, 0.0f, 4.1f);
    auto texel = [&](float dx) {
        const SceneFrame::View view = ArenaView({dx, 16, -17}, {dx, -0.5f, 0});
        const Matrix4x4 m = ShadowFit::Fit(view, Arena(), Sun(), kDistance, kMap).lightViewProj;
        const Vector3 p = m.MultiplyPoint(mark);
        return std::make_pair(Width(m), (p.x * 0.5f + 0.5f) * kMap);
    };
    const auto [width, at] = texel(0.0f);
    for (float dx : {0.013f, 0.37f, 1.1f}) {
        SCOPED_TRACE(dx);
        const auto [movedWidth, movedAt] = texel(dx);
        if (std::abs(movedWidth - width) > 1e-3f) continue;  // the region changed size: a new grid
        const float shift = movedAt - at;
        EXPECT_NEAR(shift, std::round(shift), 0.02f) << "the map moved by part of a texel";
    }
}

TEST(ShadowFit, WithNoReceiverInViewTheMapCoversThemAll) {
    const SceneFrame::View sky = ArenaView({0, 16, -17}, {0, 60, -40});
    const ShadowFit::Result fit = ShadowFit::Fit(sky, Arena(), Sun(), kDistance, kMap);
    for (const Vector3& corner : {Vector3(-30, 0, -30), Vector3(30, 0, 30), Vector3(-300, 30, 280)})
        EXPECT_TRUE(InsideMap(fit.lightViewProj, corner)) << corner.x << ", " << corner.z;
}

}  // namespace
}  // namespace engine
