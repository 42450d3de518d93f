/*
 * Pins down the static Random generator: reproducible sequences from a seed or a saved state, the
 * exact bounds of integer and float ranges, and an even spread. All draws share one global state,
 * so each test that draws first sets a seed or a state and its result does not depend on test
 * order. The statistical checks use fixed seeds and therefore give the same answer on each run.
 * Where chance would rarely hit a bound, the state is built by hand to force a chosen raw output.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

// A mixed sequence of every kind of draw, so a change in any of them shows.
std::vector<float> DrawMixed() {
    // Each round adds 8 floats (three single draws, a 3D point and a 2D point), so the result
    // holds 400 values.
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
        draws.push_back(Random::Range(-5.0f, 5.0f));
        draws.push_back(Random::value());
        Vector3 p = Random::insideUnitSphere();
        draws.insert(draws.end(), {p.x, p.y, p.z});
        Vector2 q = Random::insideUnitCircle();
        draws.insert(draws.end(), {q.x, q.y});
    }
    return draws;
}

// The state whose next raw 32-bit output is `raw`: with s0 = 0 the output is s3 ^ (s3 >> 19),
// and that map is its own inverse on 32 bits.
Random::State StateBefore(std::uint32_t raw) {
    // For raw 0xffffffff, raw >> 19 is 0x1fff and s3 becomes 0xffffe000; the generator then
    // computes 0xffffe000 ^ 0x1fff, which is 0xffffffff again. The two ones in the middle do not
    // affect this output but keep the state from being all zero for raw 0, which SetState would
    // refuse.
    return {0, 1, 1, raw ^ (raw >> 19)};
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndOtherSeedsDiffer) {
    Random::InitState(12345);
    std::vector<float> first = DrawMixed();
    Random::InitState(0);
    std::vector<float> other = DrawMixed();
    Random::InitState(12345);
    std::vector<float> again = DrawMixed();

    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(Random, ARestoredStateReplaysTheSameContinuation) {
    Random::InitState(7);
    // One draw moves the generator off its seeded state, so the saved state is one from the middle
    // of a sequence.
    Random::Range(0, 10);
    Random::State saved = Random::GetState();
    std::vector<float> continuation = DrawMixed();
    Random::SetState(saved);
    EXPECT_EQ(DrawMixed(), continuation);
}

TEST(Random, TheAllZeroStateIsRefused) {
    EXPECT_THROW(Random::SetState(Random::State{}), std::invalid_argument);
}

TEST(Random, IntegerRangeHitsTheLowerBoundAndNeverTheUpper) {
    Random::InitState(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, IntegerRangeHandlesDegenerateAndExtremeBounds) {
    Random::InitState(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, -3), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, too large for a signed int, so the width must be
        // computed in unsigned or wider arithmetic.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, IntegerRangeIsRoughlyUniform) {
    Random::InitState(2024);
    constexpr int kBuckets = 7;
    constexpr int kDraws = 70000;
    int counts[kBuckets] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, kBuckets)];
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        SCOPED_TRACE(bucket);
        // Each of the 7 buckets should get 10000 draws, give or take 1000. The standard deviation
        // is about 93, so only a real bias moves a count that far.
        EXPECT_NEAR(counts[bucket], kDraws / kBuckets, kDraws / kBuckets / 10);
    }
}

TEST(Random, FloatRangeReachesBothBoundsOfASmallRange) {
    // two float steps wide: the bounds are hit often if they are reachable at all
    const float lo = 1.0f;
    // Only three floats lie in this range: 1, the next one up, and hi.
    const float hi = std::nextafter(std::nextafter(lo, 2.0f), 2.0f);
    Random::InitState(5);
    bool sawLo = false;
    bool sawHi = false;
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

TEST(Random, TheExtremeRawDrawsGiveExactlyTheBounds) {
    struct Case {
        float lo;
        float hi;
    };
    // The full float range is there because hi - lo would overflow to infinity, and the reversed
    // pair shows that raw 0 gives the first argument and the largest raw value the second,
    // whichever is greater.
    const Case cases[] = {{0.1f, 0.7f}, {-3.0f, 11.5f}, {-FLT_MAX, FLT_MAX}, {2.0f, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        Random::SetState(StateBefore(0));
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.lo);
        // The state is set again before each draw, since the draw before it has advanced the
        // generator.
        Random::SetState(StateBefore(0xffffffffu));
        EXPECT_EQ(Random::Range(c.lo, c.hi), c.hi);
    }
    Random::SetState(StateBefore(0));
    EXPECT_EQ(Random::value(), 0.0f);
    Random::SetState(StateBefore(0xffffffffu));
    EXPECT_EQ(Random::value(), 1.0f);
}

TEST(Random, FloatDrawsStayInsideTheirRangeAndSpreadOverIt) {
    Random::InitState(11);
    // The extremes start at the opposite ends so that the draws themselves have to pull them
    // apart.
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
        float r = Random::Range(-0.5f, 0.25f);
        ASSERT_GE(r, -0.5f);
        ASSERT_LE(r, 0.25f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // The mean of 20000 uniform draws has a standard deviation of about 0.002, so 0.01 leaves
    // ample room.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, PointsInsideTheUnitSphereAndCircleFillThemAndStayWithin) {
    Random::InitState(42);
    std::set<int> sphereOctants;
    std::set<int> circleQuadrants;
    float longestSphere = 0;
    float longestCircle = 0;
    for (int i = 0; i < 5000; ++i) {
        Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        longestSphere = std::max(longestSphere, p.sqrMagnitude());
        // The signs form a three-bit number from 0 to 7: a point with negative x, positive y and
        // negative z gives 4 + 0 + 1 = 5. Seeing all eight values means no octant is left out.
        sphereOctants.insert((p.x < 0) * 4 + (p.y < 0) * 2 + (p.z < 0));
        Vector2 q = Random::insideUnitCircle();
        ASSERT_LE(q.x * q.x + q.y * q.y, 1.0f);
        longestCircle = std::max(longestCircle, q.x * q.x + q.y * q.y);
        circleQuadrants.insert((q.x < 0) * 2 + (q.y < 0));
    }
    EXPECT_EQ(sphereOctants.size(), 8u);
    EXPECT_EQ(circleQuadrants.size(), 4u);
    // a ball, not a shell near the centre or a clamp onto the surface
    EXPECT_GT(longestSphere, 0.95f);
    // The lengths are squared, so 0.95 corresponds to a radius of about 0.975.
    EXPECT_GT(longestCircle, 0.95f);
}

}  // namespace
}  // namespace engine
