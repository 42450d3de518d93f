#include <gtest/gtest.h>

#include <vector>

#include "core/MathUtils.h"

using namespace arena;

TEST(MathUtils, LinearInterpolateStepsTowardsTheTargetAndStopsThere) {
    struct Case {
        float current, from, to, speed, deltaTime;
        float expected;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 2, 1, 1},  // the step of 2 would pass 1
        {0, 0, 1, 0.25f, 1, 0.25f},
        {0.5f, 99, 1, 1, 0.25f, 0.75f},  // `from` plays no part
        {1, 1, 1, 3, 1, 1},              // already there
        {-1, 0, -3, 1, 0.5f, -1.5f},     // downwards
        {-1, 0, -3, 5, 1, -3},
        {5, 0, 1, 1, 0.5f, 4.5f},  // downwards towards zero: no jump to the target
        {1, 0, 0, 0.25f, 1, 0.75f},
        {-1, 0, 1, 0.5f, 1, -0.5f},  // crossing zero upwards
        {-1, 0, 1, 5, 1, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << k.current << " -> " << k.to << " by " << k.speed * k.deltaTime);
        EXPECT_FLOAT_EQ(MathUtils::LinearInterpolate(k.current, k.from, k.to, k.speed, k.deltaTime),
                        k.expected);
    }
}
