#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereOverlapProbe.h"

namespace engine {
namespace {

using test::PhysicsScene;

constexpr int kCharacter = 8, kPart = 10;
constexpr int kPartMask = 1 << kPart, kCharacterMask = 1 << kCharacter;

std::vector<Collider*> List(Collider** found, int count) { return {found, found + count}; }

/// The plain query's answer without the colliders of one body, as a search that skips its own
/// searcher reads it.
std::vector<Collider*> Without(std::vector<Collider*> all, const GameObject* body) {
    std::vector<Collider*> out;
    for (Collider* c : all) {
        Rigidbody* r = c->attachedRigidbody();
        if ((r ? r->gameObject() : c->gameObject()) != body) out.push_back(c);
    }
    return out;
}

// Run in a small world and in one with more objects than a probe reads one by one, where it
// walks the broadphase trees (the extra objects lie far apart, beyond every search below, so
// that the trees are walked once per probe; the crowd test below has the walks that grow).
class SphereOverlapProbeTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        PhysicsScene::Floor();
        if (GetParam())
            for (int i = 0; i < 80; ++i)
                PhysicsScene::StaticBox("Far" + std::to_string(i),
                                        {40.0f + 12.0f * i, 0.5f, 40.0f + 12.0f * i},
                                        {0.5f, 1.0f, 0.5f}, i % 2 ? kPart : kCharacter);
        // characters first, so that they come first in creation order and take places below a cap
        for (int i = 0; i < 3; ++i)
            characters.push_back(PhysicsScene::Character("Character" + std::to_string(i),
                                                         {-1.5f + 1.5f * i, 0, -1.0f}));
        for (int i = 0; i < 12; ++i)
            PhysicsScene::DynamicBox("Part" + std::to_string(i), {-2.75f + 0.5f * i, 0.25f, 1.5f},
                                     {0.4f, 0.4f, 0.4f}, kPart);
        PhysicsScene::DynamicBox("FarPart", {7, 0.25f, 7}, {0.4f, 0.4f, 0.4f}, kPart);
        PhysicsScene::Steps(30);
    }

    Engine eng;
    std::vector<Rigidbody*> characters;
    Collider* expected[32] = {};
    Collider* found[32] = {};
};

TEST_P(SphereOverlapProbeTest, EveryRadiusAnswersAsTheSphereQuery) {
    const Vector3 centres[] = {{0, 0, 0}, {-1.5f, 0, -1}, {3, 0.5f, 2}, {7, 0, 7}, {-9, 0, -9}};
    const int masks[] = {kPartMask, kCharacterMask, kPartMask | kCharacterMask, Physics::AllLayers};
    for (Vector3 centre : centres)
        for (int mask : masks)
            for (int cap : {1, 3, 32}) {
                SphereOverlapProbe probe(centre, 9.0f, mask);
                for (float radius = 0.0f; radius <= 9.0f; radius += 0.75f) {
                    SCOPED_TRACE(::testing::Message() << "centre " << centre.x << "," << centre.z
                                                      << " mask " << mask << " cap " << cap
                                                      << " radius " << radius);
                    int want = Physics::OverlapSphereNonAlloc(centre, radius, expected, cap, mask);
                    int got = probe.Overlap(radius, found, cap);
                    EXPECT_EQ(List(found, got), List(expected, want));
                }
            }
}

// Fine radii across the point where a sphere off a shape's corner first touches it: there the
// sphere's box already overlaps the shape's box while the sphere does not reach the shape.
TEST_P(SphereOverlapProbeTest, RadiiAcrossACornerAnswerAsTheSphereQuery) {
    struct Case {
        Vector3 centre;
        int mask;
        float from, to;
    };
    const Case cases[] = {
        {{9.0f, 0.2f, 9.0f}, kPartMask, 2.2f, 2.9f},            // off the far part's edge
        {{3.5f, 1.5f, -3.0f}, kCharacterMask, 1.5f, 3.2f},      // off a character's side
        {{-4.0f, 2.5f, 3.5f}, kPartMask | kCharacterMask, 1.0f, 3.5f},
    };
    for (const Case& c : cases) {
        SphereOverlapProbe probe(c.centre, c.to, c.mask);
        bool sawNone = false, sawSome = false;
        for (float radius = c.from; radius <= c.to; radius += 0.005f) {
            SCOPED_TRACE(::testing::Message() << "centre " << c.centre.x << "," << c.centre.z
                                              << " radius " << radius);
            int want = Physics::OverlapSphereNonAlloc(c.centre, radius, expected, 32, c.mask);
            int got = probe.Overlap(radius, found, 32);
            EXPECT_EQ(List(found, got), List(expected, want));
            (want == 0 ? sawNone : sawSome) = true;
        }
        // the sweep crosses the first touch
        EXPECT_TRUE(sawNone && sawSome) << "centre " << c.centre.x << "," << c.centre.z;
    }
}

TEST_P(SphereOverlapProbeTest, AnIgnoredBodyStillTakesItsPlacesBelowTheCap) {
    GameObject* self = characters[0]->gameObject();
    const Vector3 feet = characters[0]->position();
    for (int cap : {1, 2, 3, 10}) {
        SphereOverlapProbe probe(feet, 6.0f, kCharacterMask | kPartMask);
        for (float radius = 1.0f; radius <= 6.0f; radius += 1.0f) {
            SCOPED_TRACE(::testing::Message() << "cap " << cap << " radius " << radius);
            int want = Physics::OverlapSphereNonAlloc(feet, radius, expected, cap,
                                                      kCharacterMask | kPartMask);
            int got = probe.OverlapExcept(radius, self, found, cap);
            EXPECT_EQ(List(found, got), Without(List(expected, want), self));
        }
    }
    // with a cap of one the searcher, first in creation order, hides everyone else
    SphereOverlapProbe probe(feet, 6.0f, kCharacterMask);
    EXPECT_EQ(probe.OverlapExcept(6.0f, self, found, 1), 0);
    EXPECT_EQ(probe.OverlapExcept(6.0f, self, found, 10), 2);
}

TEST_P(SphereOverlapProbeTest, RadiiBeyondTheProbeAndBadArgumentsFallBackSafely) {
    SphereOverlapProbe probe({0, 0, 0}, 1.0f, kPartMask);
    // past the probe's own radius it asks the world afresh rather than missing far colliders
    int want = Physics::OverlapSphereNonAlloc({0, 0, 0}, 12.0f, expected, 32, kPartMask);
    EXPECT_EQ(List(found, probe.Overlap(12.0f, found, 32)), List(expected, want));
    EXPECT_EQ(probe.Overlap(-1.0f, found, 32), 0);
    EXPECT_EQ(probe.Overlap(1.0f, found, 0), 0);
    EXPECT_EQ(probe.Overlap(1.0f, nullptr, 32), 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, SphereOverlapProbeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Large" : "Small";
                         });

// A crowd on a grid over the same floor, four times as dense at each pass: a wide search that
// answers at its first radius looks at the few boxes near its centre, not at the whole crowd
// within its largest radius, and a search that widens still answers every radius as the sphere
// query does.
TEST(SphereOverlapProbeCrowdTest, ASearchThatAnswersEarlyLooksOnlyNearItsCentre) {
    for (float spacing : {2.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(::testing::Message() << "spacing " << spacing);
        Engine eng;
        PhysicsScene::Floor();
        int parts = 0;
        // every fourth row on another layer, which the searches below do not ask for
        for (float x = -10.0f; x <= 10.0f; x += spacing)
            for (int row = 0; -10.0f + row * spacing <= 10.0f; ++row, ++parts)
                PhysicsScene::StaticBox("Part", {x, 0.2f, -10.0f + row * spacing},
                                        {0.4f, 0.4f, 0.4f}, row % 4 == 3 ? kCharacter : kPart);
        Collider* found[32] = {};
        {
            SphereOverlapProbe probe({0.0f, 0.2f, 0.5f}, 10.0f, kPartMask);
            ASSERT_GT(probe.Overlap(1.0f, found, 10), 0);
            EXPECT_LE(probe.candidatesVisited(), 100u) << parts << " objects in the crowd";
        }
        // off the crowd's edge, so that the first radii find nothing and the walks grow
        Collider* expected[32] = {};
        for (int cap : {3, 32}) {
            SphereOverlapProbe probe({13.0f, 0.2f, 0.3f}, 10.0f, kPartMask);
            for (float radius = 0.5f; radius <= 10.0f; radius += 0.5f) {
                SCOPED_TRACE(::testing::Message() << "cap " << cap << " radius " << radius);
                int want = Physics::OverlapSphereNonAlloc({13.0f, 0.2f, 0.3f}, radius, expected,
                                                          cap, kPartMask);
                int got = probe.Overlap(radius, found, cap);
                EXPECT_EQ(List(found, got), List(expected, want));
            }
        }
    }
}

}  // namespace
}  // namespace engine
