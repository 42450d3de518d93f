// CircleLineRenderer: the arc's points as angles (the step is a full turn over the segments, the
// end angle the arc's length) and the recompute when any of its values changes.
#include "behaviours/CircleLineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"

namespace arena {
namespace {

using namespace engine;

// the angle in degrees of a point (sin a, cos a) of a unit circle
float AngleOf(Vector3 p) { return std::atan2(p.x, p.y) * 180.0f / 3.14159265f; }

class CircleRun : public ::testing::Test {
protected:
    CircleLineRenderer* Make(int segments, float start, float end) {
        GameObject* o = GameObject::Create("Circle");
        line_ = o->AddComponent<LineRenderer>();
        auto* c = o->AddComponent<CircleLineRenderer>();
        c->segments = segments;
        c->xradius = c->yradius = 1;
        c->StartAngle = start;
        c->EndAngle = end;
        engine_.Step();
        return c;
    }
    std::vector<float> Angles() const {
        std::vector<float> out;
        for (const Vector3& p : line_->positions()) {
            const float a = std::round(AngleOf(p) * 100) / 100 + 0.0f;
            out.push_back(a == -180.0f ? 180.0f : a);  // sin 180 rounds a hair below 0
        }
        return out;
    }
    Engine engine_;
    LineRenderer* line_ = nullptr;
};

TEST_F(CircleRun, PointsAtAFullTurnOverTheSegmentsUpToTheArcsEnd) {
    struct Case {
        int segments;
        float start, end;
        std::vector<float> angles;
    };
    const Case cases[] = {
        {4, 0, 180, {0, 90, 180, 180, 180}},
        {4, 0, 360, {0, 90, 180, -90, 0}},
        {4, 45, 90, {45, 135, 135, 135, 135}},
        {3, 0, 360, {0, 120, -120, 0}},
        {2, -90, 360, {-90, 90, -90}},
        {0, 0, 360, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.segments << " segments from " << c.start << " over " << c.end);
        Make(c.segments, c.start, c.end);
        EXPECT_EQ(Angles(), c.angles);
        EXPECT_FALSE(line_->useWorldSpace);
    }
}

TEST_F(CircleRun, ChangingOnlyTheXRadiusRecomputesThePoints) {
    CircleLineRenderer* c = Make(4, 0, 360);
    ASSERT_EQ(line_->positionCount(), 5);
    EXPECT_NEAR(line_->GetPosition(1).x, 1.0f, 1e-5f);
    c->xradius = 3;
    engine_.Step();
    EXPECT_NEAR(line_->GetPosition(1).x, 3.0f, 1e-5f);
    EXPECT_NEAR(line_->GetPosition(0).y, 1.0f, 1e-5f) << "the y radius changed too";
    // points changed from outside stay until a value changes
    line_->SetPosition(1, {9, 9, 9});
    engine_.Step();
    EXPECT_EQ(line_->GetPosition(1), Vector3(9, 9, 9));
    c->segments = 8;
    engine_.Step();
    EXPECT_EQ(line_->positionCount(), 9);
}

}  // namespace
}  // namespace arena
