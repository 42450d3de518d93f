/*
 * Runs GetLineSegmentsIntersection over a table of segment pairs and compares the point it
 * returns, or the lack of one, with the expected answer. Each pair is then passed again with the
 * two segments exchanged, and the answer must stay the same.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Vector2Utils.h"

using namespace arena;
using namespace engine;
using engine::Vector2;

TEST(Vector2Utils, SegmentIntersectionIncludesEndPointsAndRejectsParallels) {
    struct Case {
        std::string what;
        Vector2 p1, p2, p3, p4;
        std::optional<Vector2> expected;
    };
    // In the unequal case the hit lies a quarter of the way along the first segment (1 of 4) but
    // halfway along the second, so mixing up the two fractions would give another point. Collinear
    // segments count as parallel even where they overlap, and a segment of zero length has no hit
    // even when it lies on the other.
    const std::vector<Case> cases = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, Vector2(1, 1)},
        {"unequal parameters", {0, 0}, {4, 0}, {1, -1}, {1, 1}, Vector2(1, 0)},
        {"touching end points", {0, 0}, {1, 0}, {1, 0}, {1, 1}, Vector2(1, 0)},
        {"end point on the other's middle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, Vector2(1, 0)},
        {"start points touching", {3, 3}, {5, 3}, {3, 3}, {3, 9}, Vector2(3, 3)},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, std::nullopt},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, std::nullopt},
        {"lines cross beyond the first segment", {0, 0}, {1, 0}, {2, -1}, {2, 1}, std::nullopt},
        {"lines cross beyond the second segment", {0, 0}, {2, 0}, {1, 1}, {1, 3}, std::nullopt},
        {"lines cross before the first segment", {1, 0}, {2, 0}, {0, -1}, {0, 1}, std::nullopt},
        {"degenerate segment", {1, 1}, {1, 1}, {0, 0}, {2, 2}, std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto hit = Vector2Utils::GetLineSegmentsIntersection(k.p1, k.p2, k.p3, k.p4);
        // Stops the test on a mismatch, because the checks below dereference both optionals.
        ASSERT_EQ(hit.has_value(), k.expected.has_value());
        if (hit) {
            EXPECT_FLOAT_EQ(hit->x, k.expected->x);
            EXPECT_FLOAT_EQ(hit->y, k.expected->y);
        }
        // the order of the two segments does not matter
        const auto swapped = Vector2Utils::GetLineSegmentsIntersection(k.p3, k.p4, k.p1, k.p2);
        ASSERT_EQ(swapped.has_value(), k.expected.has_value());
        if (swapped) {
            EXPECT_EQ(*swapped, *k.expected);
        }
    }
}
