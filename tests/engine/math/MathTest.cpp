/*
 * Pins down the numeric rules of the vector, angle, quaternion, matrix and bounds types, above all
 * at their edges: thresholds, zero vectors, opposite directions, gimbal lock and singular
 * matrices. Tables of cases run through one loop, with SCOPED_TRACE naming the case that failed.
 * Three helpers compare results with a tolerance, because float arithmetic rarely lands on exact
 * values. Exact comparison is kept for results that must be precisely zero. The expected
 * directions follow a left-handed system, in which a positive quarter turn about up takes forward
 * to right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace {

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << Quaternion::Angle(a, b) << " degrees: (" << a.x << ","
           << a.y << "," << a.z << "," << a.w << ") vs (" << b.x << "," << b.y << "," << b.z << ","
           << b.w << ")";
}

/// The same rotation to within about 0.005 degrees, judged by where it takes the three axes.
::testing::AssertionResult SameRotationClosely(Quaternion a, Quaternion b) {
    // Three axes fix a rotation completely, and turning vectors gives the same answer for q and
    // -q, which a comparison of components would not. On a unit axis a chord of 1e-4 is an angle
    // of about 1e-4 radians.
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        float chord = (a * axis - b * axis).magnitude();
        if (chord > 1e-4f)
            return ::testing::AssertionFailure() << "an axis moves by " << chord << " between the rotations";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    if ((a - b).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs ("
                                         << b.x << "," << b.y << "," << b.z << ")";
}

TEST(Vector3, EqualityHoldsBelowTheSquaredDistanceThreshold) {
    struct Case {
        Vector3 offset;
        bool equal;
    };
    // squared distance 8.1e-11 and 1.21e-10 on either side of the 1e-10 threshold
    const Case cases[] = {
        {{0.9e-5f, 0, 0}, true},  {{1.1e-5f, 0, 0}, false},       {{0, 0, -0.9e-5f}, true},
        {{0, 1.1e-5f, 0}, false}, {{6e-6f, 6e-6f, 6e-6f}, false}, {{5e-6f, 5e-6f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y << "," << c.offset.z);
        EXPECT_EQ(Vector3(0, 0, 0) == c.offset, c.equal);
        // Around 1 to 3 a float moves in steps of about 1.2e-7 to 2.4e-7, fine enough for each
        // offset to stay on its side of the threshold after the addition.
        EXPECT_EQ(Vector3(1, 2, 3) + c.offset != Vector3(1, 2, 3), !c.equal);
    }
    EXPECT_TRUE(Vector2(0, 0) == Vector2(0.9e-5f, 0));
    EXPECT_FALSE(Vector2(0, 0) == Vector2(0, 1.1e-5f));
}

TEST(Vector3, NormalizingAVectorOfLengthAtMostTheThresholdGivesZero) {
    // The squared length is compared exactly, because vector equality would also accept a tiny
    // vector that is not zero. A length equal to the threshold still counts as too short.
    EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized().sqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector3(0, 0, 0).normalized().sqrMagnitude(), 0.0f);
    // Just above the threshold the vector is scaled to full length as usual.
    Vector3 small = Vector3(0, 1.2e-5f, 0).normalized();
    EXPECT_NEAR(small.y, 1.0f, 1e-6f);
    Vector3 v(3, 0, 4);
    v.Normalize();
    EXPECT_TRUE(Near(v, {0.6f, 0, 0.8f}, 1e-6f));
    EXPECT_EQ(Vector2(1e-5f, 0).normalized().sqrMagnitude(), 0.0f);
    EXPECT_NEAR(Vector2(0, 2e-5f).normalized().y, 1.0f, 1e-6f);
}

TEST(Vector3, AnglesBetweenDirections) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of a division by zero.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f,
                1e-4f);
    // Swapping the two directions flips the sign while the axis stays the same.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f,
                1e-4f);
    // in 2D the sign says which way round: counter-clockwise from (0, 1) is to the left
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2(-1, 0)), 90.0f, 1e-4f);
    // The length of 3 must not matter, only the direction.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2(3, 0)), -90.0f, 1e-4f);
    // Exactly opposite directions could be 180 either way round, and the positive one is returned.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2(0, -2)), 180.0f, 1e-4f);
    EXPECT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::zero()), 0.0f);
}

TEST(Mathf, AngleHelpersTakeTheShorterWayRound) {
    struct Case {
        float current, target, delta;
    };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-720, 90, 90}, {45, 45, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    // Half of the 20-degree delta is added to 350, and the result is left at 360 instead of being
    // wrapped to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The result stays in the range from 0 up to the length, unlike the remainder of a division,
    // which would be -1 here.
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 360.0f), 359.0f, 1e-4f);
}

// With pitch at 90 or 270, heading and roll turn about the same vertical line and only their
// combination is fixed: {90, 30, 20} is the same rotation as {90, 10, 0}. Away from the poles
// {180, 0, 0} also has a second name, {0, 180, 180}. For such cases only the rotation is compared,
// not the three angles.
TEST(Quaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    struct Case {
        Vector3 euler;
        bool anglesComeBack;  // false where several angle triples name the same rotation
    };
    const Case cases[] = {
        {{0, 0, 0}, true},      {{30, 45, 60}, true}, {{330, 200, 10}, true},
        {{10, 350, 359}, true}, {{89, 10, 20}, true}, {{271, 100, 5}, true},
        {{0, 90, 0}, true},     {{0, 0, 90}, true},   {{90, 0, 0}, true},
        {{90, 30, 0}, true},    {{270, 45, 0}, true}, {{90, 30, 20}, false},
        {{270, 10, 40}, false}, {{180, 0, 0}, false}, {{-30, 400, -10}, true},
        // a hair off the pole heading and roll still separate
        {{89.8f, 30, 20}, true}, {{89.95f, 30, 20}, true}, {{270.1f, 30, 20}, true},
        {{89.9999f, 30, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Quaternion q = Quaternion::Euler(c.euler);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Each angle comes back from 0 up to but not including 360, so -30 returns as 330 and
            // 400 as 40. That is why the angles are compared below by their shortest difference.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(SameRotationClosely(Quaternion::Euler(back), q));
        if (c.anglesComeBack) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Mathf::DeltaAngle(back[i], c.euler[i]), 0.0f, 0.05f) << i;
        }
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    // In a product the right-hand factor acts on a vector first, so reading from right to left
    // gives roll about z, then pitch about x, then heading about y.
    Quaternion composed =
        Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 10), composed));
}

TEST(Quaternion, LookRotationTurnsForwardOntoTheGivenDirection) {
    // The list includes straight up and down, where world up gives no hint for the roll, a
    // direction a hair from vertical, and lengths other than 1.
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0},  {0, 0, -1},     {-1, 0, 0},    {1, 1, 1},
                                  {0, 1, 0}, {0, -1, 0}, {0.001f, 1, 0}, {3, -2, 0.5f}, {0, 0, -5}};
    for (Vector3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized()));
        // The result must have unit length even for long or nearly vertical input, as otherwise
        // turning a vector would also scale it.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        // the up axis stays on the world-up side unless forward is vertical
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_GT((q * Vector3::up()).y, 0.0f);
        }
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), q * Vector3::forward()), 0.0f, 1e-5f);
    }
    // Without a direction to look in, the result is no rotation at all.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, SlerpAndAngleFollowTheShortArc) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    // Without the clamp a factor of 2 goes on past the end, so the 90 degrees become 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // -b is the same rotation; slerp must not take the long way round
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(a, negB), 90.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The last argument is the largest turn allowed in degrees: 30 of the 90 are covered here,
    // while 300 would overshoot and so stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 300.0f), b));
    // Between opposite vectors any axis at right angles gives a valid half turn, so the check asks
    // only where forward ends up.
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
             Vector3::back()));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::up(), {1, 1, 0}) * Vector3::up(),
                     Vector3(1, 1, 0).normalized()));
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    Vector3 t(1, 2, 3);
    Quaternion r = Quaternion::Euler(10, 70, -30);
    // The three scales differ, so scaling after the rotation would give another result and the
    // order is really tested. The point (-2, 5, 0.25) becomes (-4, 2.5, 0.75) before it is turned.
    Vector3 s(2, 0.5f, 3);
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2, 5, 0.25f}};
    for (Vector3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
        // The bottom row of such a matrix is 0, 0, 0, 1, so the full multiplication must agree
        // with the 3x4 one.
        EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p)));
        // A vector stands for a direction or an offset, so the translation is left out.
        EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
    }
    Matrix4x4 composed = Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(composed.m[static_cast<size_t>(i)], m.m[static_cast<size_t>(i)], 1e-5f) << i;
    EXPECT_TRUE(Near(m.GetPosition(), t));
}

TEST(Matrix4x4, InverseUndoesTheTransformAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS({4, -1, 2}, Quaternion::Euler(35, -120, 15), {0.5f, 2, 1.5f});
    Matrix4x4 product = m * m.inverse();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-5f);
    Vector3 p(3, 7, -2);
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    // A scale of 0 on one axis loses that coordinate for good, so there is no inverse. The zero
    // matrix is returned in place of infinities.
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
    // The determinant is only about 1e-9, yet the matrix can be inverted, so a coarse cut-off for
    // singular matrices would break this.
    Matrix4x4 tiny = Matrix4x4::Scale({1e-3f, 1e-3f, 1e-3f});
    EXPECT_NEAR(tiny.inverse()(0, 0), 1000.0f, 1e-2f);
}

TEST(Bounds, EncapsulateGrowsToContainPointsAndBoxes) {
    // Starts as a single point at (1, 1, 1), which stays part of the box. The two points stretch x
    // to -1..3 and y to 0..2, while z stays flat at 1.
    Bounds b({1, 1, 1}, Vector3::zero());
    b.Encapsulate(Vector3(3, 0, 1));
    b.Encapsulate(Vector3(-1, 2, 1));
    EXPECT_TRUE(Near(b.min(), {-1, 0, 1}));
    EXPECT_TRUE(Near(b.max(), {3, 2, 1}));
    EXPECT_TRUE(Near(b.center, {1, 1, 1}));
    EXPECT_TRUE(Near(b.size(), {4, 2, 0}));
    b.Encapsulate(Vector3(0, 1, 1));  // inside: no change
    EXPECT_TRUE(Near(b.size(), {4, 2, 0}));
    // The second argument is the full size, so this box spans -1..1 in x and y and 9..11 in z,
    // which gives the new lowest y of -1 and highest z of 11.
    b.Encapsulate(Bounds({0, 0, 10}, {2, 2, 2}));
    EXPECT_TRUE(Near(b.min(), {-1, -1, 1}));
    EXPECT_TRUE(Near(b.max(), {3, 2, 11}));
    EXPECT_TRUE(b.Contains({0, 0, 5}));
    EXPECT_FALSE(b.Contains({0, 0, 12}));
    // This box spans 3 to 4 in x and meets the other only at the face x = 3, so touching counts as
    // intersecting. The next one starts at 4.5 and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds({3.5f, 0, 0}, {1, 1, 4})));
    EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {1, 1, 1})));
}

}  // namespace
}  // namespace engine
