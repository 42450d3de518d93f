/*
 * Checks that SpreadLabels clears overlapping name boxes by moving them along y alone, nearer ones
 * keeping their place. One test compares exact positions for small arrangements, the other only
 * asks that a dense crowd ends without overlaps.
 */
#include "engine/render/LabelSpread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Compares each pair once. The comparisons are strict, so boxes that share only an edge, such as x
// 0 to 50 beside 50 to 100, don't overlap.
bool AnyOverlap(const std::vector<LabelBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect& a = boxes[i].rect;
            const Rect& b = boxes[j].rect;
            if (a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax()) return true;
        }
    return false;
}

TEST(LabelSpread, TheNearestNameStaysAndFartherOnesRiseClearOfIt) {
    struct Case {
        const char* what;
        std::vector<LabelBox> in;
        // In input order, not depth order: spreading must leave each box at its index.
        std::vector<float> expectedY;
    };
    // In the heap, depth 10 stays at y 2 and ends at 22; depth 20 moves to 22 and depth 30 to 42.
    const std::vector<Case> cases = {
        {"apart: nothing moves", {{Rect(0, 0, 50, 20), 10}, {Rect(60, 0, 50, 20), 20}}, {0, 0}},
        {"touching edges do not overlap", {{Rect(0, 0, 50, 20), 10}, {Rect(50, 0, 50, 20), 20}}, {0, 0}},
        {"side by side: the farther goes up", {{Rect(0, 0, 50, 20), 20}, {Rect(30, 5, 50, 20), 10}}, {25, 5}},
        {"three in a heap stack up by depth",
         {{Rect(0, 0, 50, 20), 30}, {Rect(10, 2, 50, 20), 10}, {Rect(5, 1, 50, 20), 20}},
         {42, 2, 22}},
        {"a rise that meets a third label goes above that one too",
         {{Rect(0, 0, 40, 20), 10}, {Rect(0, 24, 40, 20), 20}, {Rect(10, 10, 40, 20), 30}},
         {0, 24, 44}},
        {"equal depths: the earlier keeps its place", {{Rect(0, 0, 50, 20), 10}, {Rect(0, 0, 50, 20), 10}}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LabelBox> boxes = c.in;
        SpreadLabels(boxes);
        ASSERT_EQ(boxes.size(), c.expectedY.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FLOAT_EQ(boxes[i].rect.y, c.expectedY[i]) << "box " << i;
            EXPECT_FLOAT_EQ(boxes[i].rect.x, c.in[i].rect.x) << "only y moves";
        }
        EXPECT_FALSE(AnyOverlap(boxes));
    }
}

TEST(LabelSpread, ACrowdEndsWithNoTwoNamesOverEachOther) {
    std::vector<LabelBox> boxes;
    // The remainders give a repeatable scatter; with 40 boxes and 11 depths, many share a depth.
    for (int i = 0; i < 40; ++i)
        boxes.push_back({Rect(static_cast<float>((i * 37) % 200), static_cast<float>((i * 13) % 30), 60, 18),
                         static_cast<float>((i * 7) % 11)});
    SpreadLabels(boxes);
    EXPECT_FALSE(AnyOverlap(boxes));
}

}  // namespace
}  // namespace engine
