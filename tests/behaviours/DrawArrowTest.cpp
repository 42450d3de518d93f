// DrawArrow: the shaft and a four-stroke head back from the tip, drawn as gizmo lines only while
// gizmos are shown, or as debug lines for a time.
#include "behaviours/DrawArrow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Gizmos.h"

namespace arena {
namespace {

using namespace engine;

// Segments fills ten points, read as five start and end pairs: the shaft in p[0] and p[1], then
// the four head strokes.
TEST(DrawArrowShape, ShaftThenFourHeadStrokesAtTheirAngleAndLength) {
    const Vector3 directions[] = {{0, 0, 4}, {0, 2, 0}, {1, 1, 1}};
    for (const Vector3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        Vector3 p[10];
        ASSERT_TRUE(DrawArrow::Segments({1, 2, 3}, d, 0.25f, 20.0f, p));
        EXPECT_EQ(p[0], Vector3(1, 2, 3));
        EXPECT_EQ(p[1], Vector3(1, 2, 3) + d);
        for (int i = 2; i < 10; i += 2) {
            EXPECT_EQ(p[i], p[1]) << "a head stroke does not start at the tip";
            const Vector3 stroke = p[i + 1] - p[i];
            // The head length is a fraction of the arrow's own length: 0.25 of (0, 0, 4) gives
            // strokes of length 1.
            EXPECT_NEAR(stroke.magnitude(), 0.25f * d.magnitude(), 1e-4f);
            // Strokes run back from the tip, so the angle is measured against the reversed
            // direction. The clamp below matters because rounding can push the cosine past 1,
            // where acos gives NaN.
            const float cosine = Vector3::Dot(stroke.normalized(), d.normalized() * -1.0f);
            EXPECT_NEAR(std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / 3.14159265f, 20.0f, 0.05f);
        }
    }
    Vector3 p[10];
    // A zero direction has no heading to build a head from, so the call reports false.
    EXPECT_FALSE(DrawArrow::Segments({0, 0, 0}, {0, 0, 0}, 0.25f, 20.0f, p));
}

TEST(DrawArrowLines, GizmoArrowsOnlyWhileShownDebugArrowsForTheirFrame) {
    Engine engine;
    std::vector<DebugLine> lines;
    const int id = Gizmos::AddDrawer([] { DrawArrow::ForGizmoLine({0, 0, 0}, {0, 0, 2}, Color(0, 1, 0, 1)); });
    DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty());
    Gizmos::set_enabled(true);
    DebugLines::Collect(lines);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].color, Color(0, 1, 0, 1));
    EXPECT_EQ(Gizmos::color, Color::white()) << "the arrow left its colour behind";
    // With the drawer gone, the next five lines can come only from the debug arrow.
    Gizmos::RemoveDrawer(id);
    Gizmos::set_enabled(false);

    DrawArrow::ForDebug({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0, 1));
    DebugLines::Collect(lines);
    EXPECT_EQ(lines.size(), 5u);
    // Collect replaces the vector's content, and the debug arrow given no duration is used up by
    // the first call.
    DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace arena
