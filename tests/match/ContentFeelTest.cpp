#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/ArenaRig.h"

using namespace arena;
using namespace engine;
using testsupport::ArenaRig;

namespace {

struct Scatter {
    double settleSeconds;
    float farthest;  // horizontal distance from the loser
    float lowest;
};

/// A character carrying `power` parts stands still and is stripped by a stronger one walking in.
Scatter StripStack(int power, int seed) {
    ArenaRig rig(seed);
    Character* loser = rig.AddCharacter("Loser", {0, 0, 0}, 0);
    Character* winner = rig.AddCharacter("Winner", {-6, 0, 0}, 90);
    rig.GiveParts(loser, power);
    rig.GiveParts(winner, power + 1);
    rig.engine().Step(30);
    std::vector<engine::Handle<engine::GameObject>> stack = loser->parts();
    winner->MoveDirection = Vector3(1, 0, 0);
    EXPECT_TRUE(rig.StepUntil([&] { return loser->Power() == 0; }, 300));
    Vector3 where = loser->transform()->position();
    double strippedAt = engine::Time::time();
    // the winner backs off a step, so the stripped loser is not knocked out as well when its
    // half second on the invisible layer ends
    winner->MoveDirection = Vector3(-1, 0, 0);
    rig.engine().Step(6);
    winner->MoveDirection = Vector3::zero();
    auto resting = [&] {
        for (const auto& p : stack)
            if (p->GetComponent<engine::Rigidbody>()->velocity().magnitude() > 0.05f) return false;
        return true;
    };
    rig.StepUntil(resting, 600);
    Scatter s{engine::Time::time() - strippedAt, 0.0f, 1e9f};
    for (const auto& p : stack) {
        Vector3 d = p->transform()->position() - where;
        s.farthest = std::max(s.farthest, Vector3(d.x, 0, d.z).magnitude());
        s.lowest = std::min(s.lowest, p->transform()->position().y);
    }
    return s;
}

}  // namespace

// Tuning of the part and character templates: a scattered stack comes to rest quickly and
// close by, on the floor, as the genre expects.
TEST(ContentFeel, AScatteredStackSettlesSoonAndNearby) {
    for (int power : {1, 5, 10}) {
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << power << " parts, seed " << seed);
            Scatter s = StripStack(power, seed);
            // the top of a ten-part stack alone falls for about 1.5 s
            EXPECT_LT(s.settleSeconds, 1.2 + 0.3 * power);
            EXPECT_LT(s.farthest, 5.0f) << "a scattered stack lands within a few units";
            EXPECT_GT(s.lowest, 0.0f) << "every part is still on the floor";
        }
    }
}

TEST(ContentFeel, DroppedPartsComeToRestOnTheFloorWithinASecond) {
    ArenaRig rig;
    std::vector<engine::GameObject*> parts;
    for (int i = 0; i < 20; ++i)
        parts.push_back(rig.AddPart(Vector3(static_cast<float>(i % 5) * 3 - 6, 3.0f, static_cast<float>(i / 5) * 3 - 6)));
    double start = engine::Time::time();
    rig.engine().Step(2);
    bool rested = rig.StepUntil(
        [&] {
            for (auto* p : parts)
                if (p->GetComponent<engine::Rigidbody>()->velocity().magnitude() > 0.05f) return false;
            return true;
        },
        600);
    ASSERT_TRUE(rested);
    EXPECT_LT(engine::Time::time() - start, 1.2);
    rig.engine().Step(60);
    for (auto* p : parts) EXPECT_NEAR(p->transform()->position().y, 0.45f, 0.05f) << "flat on the floor";
}
