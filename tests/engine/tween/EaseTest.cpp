/*
 * Checks the easing curves through EvaluateEase, with EaseName labelling the failures. The first
 * test walks a table of midpoints and pins both ends of each curve; the others compare curves with
 * their mirror images, sample those that must not overshoot, and try times outside 0 to 1. A new
 * curve needs a row in the table and also a place in whichever pair, in-out or steady list fits
 * its shape, because those lists are not checked for completeness.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float atHalf;
};

// Values at the midpoint worked out by hand from each curve's closed form.
const std::vector<EaseCase> kEases = {
    {Ease::Linear, 0.5f},          {Ease::InSine, 0.29289322f},  {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},       {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},      {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},      {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},       {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},       {Ease::OutBounce, 0.765625f}, {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    // The expected size comes from the last enumerator, so OutElastic must stay last and the
    // values must run from zero without gaps. A curve added after it has to take its place here.
    ASSERT_EQ(kEases.size(), static_cast<size_t>(Ease::OutElastic) + 1)
        << "a curve is missing from the table";
    for (const auto& c : kEases) {
        SCOPED_TRACE(EaseName(c.ease));
        // The ends are compared exactly. The plain form 2^(10(t-1)) gives InExpo its 0.03125 at
        // one half but about 0.00098 at zero, which would fail here.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
}

TEST(Ease, InAndOutCurvesMirrorEachOther) {
    const std::vector<std::pair<Ease, Ease>> pairs = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InExpo, Ease::OutExpo},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic},
    };
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        // Ten samples, 0.05 to 0.95. For InQuad at 0.05 both sides are 0.0025: 0.05 squared, and 1
        // minus OutQuad(0.95) = 0.9975.
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(EvaluateEase(in, t), 1.0f - EvaluateEase(out, 1.0f - t), 1e-5f) << t;
    }
    const std::vector<Ease> inOut = {Ease::InOutSine,  Ease::InOutQuad, Ease::InOutCubic,
                                     Ease::InOutQuart, Ease::InOutExpo, Ease::InOutBack};
    for (Ease e : inOut) {
        SCOPED_TRACE(EaseName(e));
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(EvaluateEase(e, t), 1.0f - EvaluateEase(e, 1.0f - t), 1e-5f) << t;
    }
}

TEST(Ease, CurvesWithoutOvershootRiseSteadily) {
    const std::vector<Ease> steady = {
        Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
        Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
        Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
        Ease::InOutExpo, Ease::OutBounce};
    for (Ease e : steady) {
        SCOPED_TRACE(EaseName(e));
        float previous = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            // Dividing an integer avoids the drift of a summed float and makes the last sample
            // exactly 1.
            float v = EvaluateEase(e, i / 200.0f);
            EXPECT_LE(v, 1.0f + 1e-6f);
            // bounces dip between arcs, every other curve never goes back
            if (e != Ease::OutBounce) {
                EXPECT_GE(v, previous - 1e-6f) << i;
            }
            previous = v;
        }
    }
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
    // OutBack and InElastic leave the 0 to 1 band inside the range, yet outside it they must give
    // the exact end values.
    EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(Ease::InElastic, 2.0f), 1.0f);
}

}  // namespace
}  // namespace engine
