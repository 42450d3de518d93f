/*
 * These tests run the static Physics queries against one small settled scene and compare the
 * colliders, counts and hit details they return with values worked out from the layout. The
 * fixture builds the scene in a fresh Engine for each test and steps it before any query runs.
 * Each query writes into a caller-owned buffer and returns how many entries it filled, so a test
 * reads just that many. Layer masks decide which bodies count, which lets one scene serve the
 * overlap, sphere cast and ray cast tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

using test::PhysicsScene;

// Layers are bit positions, not masks: a query takes 1 << layer, so layer 10 becomes 1024 and two
// layers are joined with a bitwise or.
constexpr int kCharacter = 8, kPart = 10;
constexpr int kPartMask = 1 << kPart, kCharacterMask = 1 << kCharacter;

// Reads only the first count entries, since the shared buffer can still hold pointers from an
// earlier query beyond them.
std::vector<std::string> Names(Collider** found, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(found[i]->gameObject()->name());
    return out;
}

class Queries : public ::testing::Test {
protected:
    // Creation order matters here: the capped overlap test expects parts to come back in the order
    // this method made them.
    void SetUp() override {
        PhysicsScene::Floor();
        // twelve loose parts around the origin, three characters among them, two parts far off
        for (int i = 0; i < 12; ++i)
            parts.push_back(PhysicsScene::DynamicBox("Part" + std::to_string(i),
                                                     {-2.75f + 0.5f * i, 0.25f, 1.0f},
                                                     {0.4f, 0.4f, 0.4f}, kPart));
        for (int i = 0; i < 3; ++i)
            PhysicsScene::Character("Character" + std::to_string(i), {-1.0f + i, 0, -1.0f});
        // Both far parts carry the part layer but lie 8 or more units from the origin, so a 4 unit
        // sphere there must leave them out although the mask admits them.
        PhysicsScene::DynamicBox("FarPart", {8, 0.25f, 8}, {0.4f, 0.4f, 0.4f}, kPart);
        PhysicsScene::DynamicBox("FarPart2", {-8, 0.25f, 0}, {0.4f, 0.4f, 0.4f}, kPart);
        // Boxes start with their centre at 0.25 but are 0.4 high, so they drop 0.05 and settle
        // with the centre near 0.2 and the top near 0.4, the height the ray test expects.
        PhysicsScene::Steps(30);
    }

    Engine eng;
    // Index i is the body named "Part" plus i, so parts[3] starts at x = -2.75 + 1.5 = -1.25. The
    // far parts are not in the list.
    std::vector<Rigidbody*> parts;
    Collider* found[32] = {};
};

TEST_F(Queries, OverlapSphereFiltersByMaskAndStopsAtTheCap) {
    int count = Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4.0f, found, 10, kPartMask);
    // Twelve parts match, so the cap of 10 is what limits the result. The same query with room for
    // 32 finds all twelve below.
    ASSERT_EQ(count, 10);
    // the first ten parts by creation, each once
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) expected.push_back("Part" + std::to_string(i));
    EXPECT_EQ(Names(found, count), expected);

    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4.0f, found, 32, kPartMask), 12);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4.0f, found, 32, kCharacterMask), 3);
    EXPECT_EQ(
        Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4.0f, found, 32, kPartMask | kCharacterMask),
        15);
    // everything, the floor included
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4.0f, found, 32), 16);
    // A capacity of zero returns 0 even though parts match: the result counts entries written, not
    // matches found.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 4.0f, found, 0, kPartMask), 0);
}

TEST_F(Queries, OverlapSphereFindsAColliderThatContainsItsCentreAndSkipsOnesOutOfPlay) {
    // The position is read once, before the part is switched off, so every later query asks about
    // the same spot. A 0.01 sphere there lies wholly inside the 0.4 box and touches none of its
    // faces.
    Vector3 inside = parts[3]->position();
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(inside, 0.01f, found, 10, kPartMask), 1);
    EXPECT_EQ(found[0]->gameObject(), parts[3]->gameObject());

    // Each of the three ways to take a part out of play is undone before the next is tried, so
    // every zero has a single cause. No step runs in between: a query must see the change at once.
    parts[3]->set_detectCollisions(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(inside, 0.01f, found, 10, kPartMask), 0);
    parts[3]->set_detectCollisions(true);
    parts[3]->GetComponent<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(inside, 0.01f, found, 10, kPartMask), 0);
    parts[3]->GetComponent<BoxCollider>()->set_enabled(true);
    parts[3]->gameObject()->SetActive(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(inside, 0.01f, found, 10, kPartMask), 0);
    parts[3]->gameObject()->SetActive(true);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(inside, 0.01f, found, 10, kPartMask), 1);
}

TEST_F(Queries, TriggersAreReportedAsAskedOrAsTheGlobalSettingSays) {
    GameObject* zone = GameObject::Create("Zone");
    zone->set_layer(kPart);
    zone->transform()->set_position({0, 0.5f, -5});
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->set_radius(1.0f);
    sphere->set_isTrigger(true);
    Vector3 at{0, 0.5f, -5};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(at, 0.5f, found, 10, kPartMask,
                                             QueryTriggerInteraction::Ignore),
              0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(at, 0.5f, found, 10, kPartMask,
                                             QueryTriggerInteraction::Collide),
              1);
    EXPECT_TRUE(Physics::queriesHitTriggers());
    // Without a trigger argument the query follows the global flag, so this call and the one after
    // the flag is cleared differ in nothing else.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(at, 0.5f, found, 10, kPartMask), 1);
    Physics::set_queriesHitTriggers(false);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(at, 0.5f, found, 10, kPartMask), 0);

    RaycastHit hits[4];
    EXPECT_EQ(Physics::SphereCastNonAlloc(at, 0.5f, Vector3::forward(), hits, 4, 0.0f, kPartMask,
                                          QueryTriggerInteraction::Ignore),
              0);
    // a trigger takes part in no contacts: a body falls through it
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 3, -5}, {0.5f, 0.5f, 0.5f}, kPart);
    PhysicsScene::Steps(60);
    // Half the box's 0.5 height is 0.25, so it rests on the floor. Had the trigger held it up, it
    // would have stopped at about 1.5 + 0.25 = 1.75.
    EXPECT_NEAR(box->position().y, 0.25f, 0.03f);
}

TEST_F(Queries, ZeroLengthSphereCastReportsTheOverlappingColliders) {
    RaycastHit hits[10];
    int count = Physics::SphereCastNonAlloc({0, 0.5f, 0}, 4.0f, Vector3::forward(), hits, 10, 0.0f,
                                            kPartMask, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(count, 10);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].collider->gameObject()->layer(), kPart);
        // Nothing is swept, so the distance is exactly zero and needs no tolerance.
        EXPECT_EQ(hits[i].distance, 0.0f);
        EXPECT_EQ(hits[i].rigidbody, hits[i].collider->attachedRigidbody());
        EXPECT_EQ(hits[i].transform, hits[i].collider->transform());
        // With no travel the reported normal is the cast direction reversed: forward is +z, so z
        // is -1.
        EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-6f);
    }
    // a zero direction means the same
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0.5f, -1}, 0.3f, Vector3::zero(), hits, 10, 0.0f,
                                          kCharacterMask, QueryTriggerInteraction::Ignore),
              1);
}

TEST_F(Queries, SphereCastAlongADirectionReportsWhatItSweepsNearestFirst) {
    RaycastHit hits[10];
    // from in front of the row of parts towards FarPart2 (x = -8): every part of the row is swept
    int count = Physics::SphereCastNonAlloc({6, 0.25f, 1}, 0.1f, Vector3::left(), hits, 10, 4.0f,
                                            kPartMask, QueryTriggerInteraction::Ignore);
    // The sphere's leading edge starts at 6 - 0.1 = 5.9 and ends at 1.9 after 4 units, just past
    // the face at 1.95. Part8's face at 1.45 would need 4.45.
    ASSERT_EQ(count, 3);  // faces at 2.95, 2.45 and 1.95; the next one is beyond 4 units
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Part11");
    float partFace = parts[11]->position().x + 0.2f;
    // Distance is how far the sphere's centre travels until contact, so its radius is taken off: 6
    // - 0.1 - 2.95 = 2.95.
    EXPECT_NEAR(hits[0].distance, 6.0f - 0.1f - partFace, 0.02f);
    EXPECT_NEAR(hits[0].normal.x, 1.0f, 0.02f);
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "Part10");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "Part9");
    // Parts stand 0.5 apart, so two parts further on adds 1.0.
    EXPECT_NEAR(hits[2].distance, hits[0].distance + 1.0f, 0.02f);
}

TEST_F(Queries, RaycastHitsTheNearestColliderOfTheMask) {
    RaycastHit hit;
    Vector3 above{parts[5]->position().x, 5, 1};
    ASSERT_TRUE(Physics::Raycast(above, Vector3::down(), hit, 20.0f, kPartMask));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Part5");
    EXPECT_NEAR(hit.point.y, 0.4f, 0.02f);
    EXPECT_NEAR(hit.distance, 5.0f - 0.4f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, parts[5]);

    // The row of parts lies at z = 1, so a ray down at z = 4 meets only the floor, which has no
    // rigidbody.
    ASSERT_TRUE(Physics::Raycast({0, 5, 4}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 5, 4}, Vector3::down(), hit, 20.0f, kPartMask));
    // Two units down from y = 5 ends at y = 3, well above the part's top at 0.4.
    EXPECT_FALSE(Physics::Raycast(above, Vector3::down(), hit, 2.0f, kPartMask));
    // A ray with no direction is a miss, unlike a sphere cast with a zero direction, which reports
    // overlaps.
    EXPECT_FALSE(Physics::Raycast({0, 5, 1}, Vector3::zero(), hit));
}

}  // namespace
}  // namespace engine
