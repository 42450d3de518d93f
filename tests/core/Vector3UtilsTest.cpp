/*
 * Checks two vector helpers against tables: the signed angle in degrees between two directions
 * about a normal, and a comparison of two points within a tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Vector3Utils.h"

using namespace arena;
using namespace engine;
using engine::Vector3;

TEST(Vector3Utils, AngleSignedTakesItsSignFromTheNormalSide) {
    struct Case {
        std::string what;
        Vector3 v1, v2, n;
        float expected;
    };
    const Vector3 up = Vector3::up();
    // The sign follows the cross product of v1 and v2 measured against n: x cross z is (0, -1, 0),
    // which points away from up and gives -90. A normal lying in the plane of both vectors favours
    // neither side, and the expected result is then 0 although the vectors are 90 degrees apart.
    const std::vector<Case> cases = {
        {"x to z about up", {1, 0, 0}, {0, 0, 1}, up, -90},
        {"z to x about up", {0, 0, 1}, {1, 0, 0}, up, 90},
        {"x to z about down", {1, 0, 0}, {0, 0, 1}, Vector3::down(), 90},
        {"half-right turn, long vectors", {3, 0, 0}, {2, 0, -2}, up, 45},
        {"same direction", {0, 0, 2}, {0, 0, 5}, up, 0},
        {"opposite", {1, 0, 0}, {-1, 0, 0}, up, 180},
        {"normal in the plane of both", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_NEAR(Vector3Utils::AngleSigned(k.v1, k.v2, k.n), k.expected, 1e-3f);
    }
}

TEST(Vector3Utils, ApproximatelyBoundsEveryComponent) {
    struct Case {
        Vector3 a, b;
        float allowed;
        bool expected;
    };
    // 0.5 and the values at the bound are exact in binary, so that row really tests equality.
    // Three differences of 0.4 make a distance of about 0.69, yet pass a bound of 0.5.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0.00005f}, 0.0001f, true},
        {{0, 0, 0}, {0, 0, 0.001f}, 0.0001f, false},
        {{0, 0, 0}, {0.001f, 0, 0}, 0.0001f, false},
        {{0, 0, 0}, {0, -0.001f, 0}, 0.0001f, false},
        {{1, 2, 3}, {1.5f, 1.5f, 3.5f}, 0.5f, true},  // the bound itself is allowed
        {{1, 2, 3}, {1.5f, 1.5f, 3.75f}, 0.5f, false},
        {{0, 0, 0}, {0.4f, 0.4f, 0.4f}, 0.5f, true},  // per component, not the distance
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << k.b.x << "," << k.b.y << "," << k.b.z << " within " << k.allowed);
        EXPECT_EQ(Vector3Utils::Approximately(k.a, k.b, k.allowed), k.expected);
    }
    // Without a third argument the tolerance lies between 0.00009 and 0.0002.
    EXPECT_TRUE(Vector3Utils::Approximately({0, 0, 0}, {0, 0.00009f, 0}));
    EXPECT_FALSE(Vector3Utils::Approximately({0, 0, 0}, {0, 0.0002f, 0}));
}
