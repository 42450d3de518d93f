/*
 * Checks the placement of an edge arrow: the point where a direction leaves the screen inset by a
 * margin, and the rotation that turns the arrow that way.
 */
#include <gtest/gtest.h>

#include "game/OffscreenArrows.h"

namespace arena {
namespace {

using engine::Vector2;

TEST(OffscreenArrows, AnArrowSitsWhereItsDirectionMeetsTheInsetEdge) {
    struct Case {
        const char* label;
        Vector2 size;
        Vector2 from, direction;
        Vector2 position;
        float degrees;
    };
    // With a margin of 50 the inset runs from 50 to 750 and 50 to 550. Going down and left from
    // the middle, the bottom is 250 away and the left edge 350, so the arrow stops at (150, 50).
    // Zero degrees points up and angles grow counter-clockwise. When two margins exceed the
    // screen, the arrow goes to its centre.
    const Case cases[] = {
        {"right", {800, 600}, {400, 300}, {3, 0}, {750, 300}, -90},
        {"up", {800, 600}, {400, 300}, {0, 1}, {400, 550}, 0},
        {"down and left meets the bottom first", {800, 600}, {400, 300}, {-1, -1}, {150, 50}, 135},
        {"from a point beyond the edge", {800, 600}, {900, 300}, {1, 0}, {750, 300}, -90},
        {"a screen smaller than two margins", {80, 60}, {10, 10}, {1, 0}, {40, 30}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Vector2 position;
        float degrees = 0;
        ASSERT_TRUE(OffscreenArrows::EdgePlacement(c.size, 50, c.from, c.direction, position, degrees));
        EXPECT_NEAR(position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(position.y, c.position.y, 1e-3f);
        EXPECT_NEAR(degrees, c.degrees, 1e-3f);
    }
    Vector2 position;
    float degrees = 0;
    // A zero direction meets no edge, so the call reports failure.
    EXPECT_FALSE(OffscreenArrows::EdgePlacement({800, 600}, 50, {400, 300}, {0, 0}, position, degrees));
}

}  // namespace
}  // namespace arena
