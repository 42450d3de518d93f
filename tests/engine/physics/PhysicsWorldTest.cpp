/*
 * Checks the physics world through its visible results: positions, velocities, body counts and
 * query hits after a known number of steps. Most tests build a scene with PhysicsScene, step the
 * world directly and compare with values worked out by hand, while two go through Engine::Step to
 * cover the link between frames and fixed steps. Changes made to a transform, collider or
 * Rigidbody between steps are expected to show in the simulation, some at once and others on the
 * next step. Tolerances allow for solver slack, so tightening them needs care.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using test::PhysicsScene;

TEST(PhysicsWorld, ABodyFallsUnderGravityAndComesToRestOnAStaticFloor) {
    Engine eng;
    PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 3, 0}, {1, 1, 1});

    // free fall first: after 10 steps of 0.02 s the drop is about g t^2 / 2 (semi-implicit Euler: a
    // bit more)
    PhysicsScene::Steps(10);
    // At 0.02 s a step t is 0.2 s, so the formula gives a drop of 0.196. Updating velocity before
    // position gives about 0.216, which the 0.03 tolerance has to admit.
    float t = 10 * Time::fixedDeltaTime();
    float drop = 3.0f - box->transform()->position().y;
    EXPECT_NEAR(drop, 0.5f * 9.81f * t * t, 0.03f);
    EXPECT_NEAR(box->velocity().y, -9.81f * t, 0.01f);

    // Makes 200 steps in all, or 4 s, far more than the 2.5 unit fall needs, so the box has time
    // to settle.
    PhysicsScene::Steps(190);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // The body's own position and the transform must agree after a step.
    EXPECT_NEAR(box->position().y, box->transform()->position().y, 1e-5f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-3f);
}

TEST(PhysicsWorld, StepsFromThePlayerLoopOncePerFixedStep) {
    Engine eng;
    PhysicsScene::Floor();
    PhysicsScene::DynamicBox("Box", {0, 3, 0}, {1, 1, 1});
    uint64_t before = PhysicsWorld::Get().stepCount();
    eng.Step(60);  // one second of frames
    // One second holds 50 fixed steps of 0.02 s. With 60 frames in that second, some frames run no
    // physics step, so counting frames would give the wrong number.
    EXPECT_EQ(PhysicsWorld::Get().stepCount() - before, 50u);
}

TEST(PhysicsWorld, MovingATransformByHandTeleportsItsBodyOnTheNextStep) {
    Engine eng;
    GameObject* floor = PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    PhysicsScene::Steps(20);

    box->transform()->set_position({4, 5, 2});
    PhysicsScene::Steps(1);
    EXPECT_NEAR(box->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(box->position().z, 2.0f, 1e-4f);
    // The single step also applies gravity, which lowers the box by only about 0.004, so anything
    // above 4.9 shows that it was moved and not pulled back.
    EXPECT_GT(box->position().y, 4.9f);

    // a static collider moved away lets the body drop
    PhysicsScene::Steps(100);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    // The floor's top is now at -19.5. The box must start to fall although nothing touched its own
    // transform.
    floor->transform()->set_position({0, -20, 0});
    // 30 steps are 0.6 s, or about 1.8 units of fall, which puts the centre near -1.3.
    PhysicsScene::Steps(30);
    EXPECT_LT(box->position().y, -0.5f);
}

TEST(PhysicsWorld, ScaleOfTheTransformAppliesToTheShape) {
    Engine eng;
    PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 3, 0}, {1, 1, 1});
    box->transform()->set_localScale({1, 3, 1});
    PhysicsScene::Steps(150);
    // Scaled by 3 in y, the unit box is 3 tall, so its centre rests at 1.5.
    EXPECT_NEAR(box->position().y, 1.5f, 0.03f);

    // changed at run time
    box->transform()->set_localScale({1, 1, 1});
    // Shrinking about the centre leaves the underside at y = 1, so the box has to drop one more
    // unit before it rests at 0.5.
    PhysicsScene::Steps(150);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
}

TEST(PhysicsWorld, ForceModesChangeVelocityAsTheirDefinitionsSay) {
    struct Case {
        ForceMode mode;
        float mass;
        Vector3 force;
        float expectedSpeedX;  // after one step without gravity or drag
    };
    // Impulse is divided by mass (4 / 2 = 2) and VelocityChange is not. Force is divided by mass
    // and multiplied by the step (100 / 2 * 0.02 = 1), while Acceleration is only multiplied by
    // the step (10 * 0.02 = 0.2).
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, {4, 0, 0}, 2.0f},
        {ForceMode::Impulse, 0.5f, {1, 0, 0}, 2.0f},
        {ForceMode::VelocityChange, 4.0f, {3, 0, 0}, 3.0f},
        {ForceMode::Force, 2.0f, {100, 0, 0}, 100.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 4.0f, {10, 0, 0}, 10.0f * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine eng;
        Rigidbody* rb = PhysicsScene::DynamicBox("Body", {0, 10, 0}, {1, 1, 1}, 0, c.mass);
        rb->set_useGravity(false);
        // Applied once only. The second step below must leave the speed unchanged, which would
        // fail if the force were still acting.
        rb->AddForce(c.force, c.mode);
        PhysicsScene::Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeedX, 1e-4f);
        // a continuous force lasts one step only
        PhysicsScene::Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeedX, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    }
}

TEST(PhysicsWorld, MovePositionOfADynamicBodyReachesItsTargetOnOpenGround) {
    Engine eng;
    PhysicsScene::Floor();
    Rigidbody* character = PhysicsScene::Character("Character", {0, 0, 0});
    PhysicsScene::Steps(20);  // settle on the floor
    float speed = 10.0f;
    float dt = Time::fixedDeltaTime();
    for (int i = 0; i < 30; ++i) {
        Vector3 before = character->position();
        // The target is worked out from the current position each time, 0.2 units ahead, so 30
        // rounds cover 6 units and stay on the floor, which ends at z = 10.
        character->MovePosition(before + Vector3::forward() * speed * dt);
        PhysicsScene::Steps(1);
        EXPECT_NEAR(character->position().z - before.z, speed * dt, 2e-3f) << "step " << i;
    }
    EXPECT_NEAR(character->transform()->position().z, 30 * speed * dt, 0.03f);
    // The character's origin is at its feet, so it rests at 0 and not at half its height.
    EXPECT_NEAR(character->position().y, 0.0f, 0.02f);
    // stopping leaves no momentum behind
    PhysicsScene::Steps(5);
    EXPECT_LT(std::fabs(character->velocity().z), 0.05f);
}

TEST(PhysicsWorld, MovePositionIntoAWallNeverPassesThrough) {
    struct Case {
        const char* what;
        // A size of zero selects the capsule character; any positive x selects a box.
        Vector3 bodySize;
        float wallThickness;
        float speed = 10.0f;
    };
    // a driven body sweeps its motion once per step, before the solver; at 40 units per second a
    // step carries the capsule across its own width
    const Case cases[] = {
        {"capsule character, thin wall", {}, 0.1f},
        {"small box, thin wall", {0.1f, 0.1f, 0.1f}, 0.05f},
        {"small box, thick wall", {0.1f, 0.1f, 0.1f}, 1.0f},
        {"capsule character at 40 units/s, thin wall", {}, 0.1f, 40.0f},
        {"small box at 40 units/s, thin wall", {0.1f, 0.1f, 0.1f}, 0.05f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        PhysicsScene::Floor();
        float wallFace = 3.0f;
        // The centre is set back by half the thickness, so the front face stays at z = 3 however
        // thick the wall is.
        PhysicsScene::StaticBox("Wall", {0, 1, wallFace + c.wallThickness * 0.5f},
                                {10, 2, c.wallThickness}, 11);
        Rigidbody* body =
            c.bodySize.x > 0.0f
                ? PhysicsScene::DynamicBox("Box", {0, c.bodySize.y * 0.5f, 0}, c.bodySize, 8)
                : PhysicsScene::Character("Character", {0, 0, 0});
        // Keeps the box from turning, since halfDepth below is its extent along z only while it
        // stays upright. The character already has its rotation frozen.
        body->set_freezeRotation(true);
        // Distance from the body's position to its front: half the box depth, or the capsule's
        // radius of 0.5.
        float halfDepth = c.bodySize.x > 0.0f ? c.bodySize.z * 0.5f : 0.5f;
        PhysicsScene::Steps(10);
        float dt = Time::fixedDeltaTime();
        float deepest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            // Keeps pushing after contact. At speed 10 the loop asks for 20 units in total
            // although the wall is less than 3 away. At speed 40 one step asks for 0.8, more than
            // the small box and the thin wall together.
            body->MovePosition(body->position() + Vector3::forward() * c.speed * dt);
            PhysicsScene::Steps(1);
            // Positive only when the front is beyond the wall's face. Keeping the largest value
            // catches a brief entry that the final position would not show.
            deepest = std::max(deepest, body->position().z + halfDepth - wallFace);
        }
        // it reached the wall and stopped at its face; it never got in further than a sliver
        EXPECT_NEAR(body->position().z + halfDepth, wallFace, 0.03f);
        EXPECT_LT(deepest, 0.05f);
    }
}

TEST(PhysicsWorld, AKinematicBodyFollowsMovePositionAndPushesDynamicBodies) {
    Engine eng;
    Rigidbody* pusher = PhysicsScene::DynamicBox("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    // Made kinematic before the first step, so the pusher never falls even though the floor is
    // added after it.
    pusher->set_isKinematic(true);
    PhysicsScene::Floor();
    Rigidbody* crate = PhysicsScene::DynamicBox("Crate", {0, 0.5f, 2}, {1, 1, 1});
    PhysicsScene::Steps(10);
    // 50 moves of 0.05 bring the pusher to z = 2.5. It meets the crate at about z = 1, when its
    // front at 1.5 reaches the crate's near face.
    for (int i = 0; i < 50; ++i) {
        pusher->MovePosition(pusher->position() + Vector3::forward() * 0.05f);
        PhysicsScene::Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().z, 2.5f, 1e-3f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);  // no gravity for kinematic bodies
    // Two touching unit boxes have centres 1 apart, so the crate should be near 3.5 or beyond; 0.9
    // leaves some slack.
    EXPECT_GT(crate->position().z, 2.5f + 0.9f);                  // pushed ahead of it
}

TEST(PhysicsWorld, DisabledOrDeactivatedCollidersLeaveTheSimulationAtOnce) {
    Engine eng;
    GameObject* floor = PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    PhysicsWorld& world = PhysicsWorld::Get();
    PhysicsScene::Steps(20);
    EXPECT_EQ(world.bodyCount(), 2);

    floor->GetComponent<BoxCollider>()->set_enabled(false);
    // Read without a step in between: the count must drop as soon as the collider is disabled, and
    // the same holds for deactivating and destroying below.
    EXPECT_EQ(world.bodyCount(), 1);
    PhysicsScene::Steps(20);
    EXPECT_LT(box->position().y, 0.0f);

    floor->GetComponent<BoxCollider>()->set_enabled(true);
    // The box fell below the floor while the collider was off, so it is put back above before
    // landing is tested again.
    box->transform()->set_position({0, 2, 0});
    PhysicsScene::Steps(100);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);

    box->gameObject()->SetActive(false);
    EXPECT_EQ(world.bodyCount(), 1);
    box->gameObject()->SetActive(true);
    EXPECT_EQ(world.bodyCount(), 2);

    Object::DestroyImmediate(box->gameObject());
    EXPECT_EQ(world.bodyCount(), 1);
    // Steps once more after the destruction, so that a reference to the removed body left in the
    // world would have a chance to show.
    PhysicsScene::Steps(2);
}

TEST(PhysicsWorld, ARigidbodyAddedToAStaticColliderMakesItFall) {
    Engine eng;
    PhysicsScene::Floor();
    GameObject* box = PhysicsScene::StaticBox("Box", {0, 3, 0}, {1, 1, 1});
    PhysicsScene::Steps(20);
    // Compared for float equality because a collider without a Rigidbody must not be moved by the
    // simulation at all.
    EXPECT_FLOAT_EQ(box->transform()->position().y, 3.0f);
    Rigidbody* rb = box->AddComponent<Rigidbody>();
    PhysicsScene::Steps(150);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);

    // Removes only the Rigidbody. The object keeps its collider and must become static again, so
    // it hangs at y = 3 where it is placed.
    Object::DestroyImmediate(rb);
    box->transform()->set_position({0, 3, 0});
    PhysicsScene::Steps(20);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 3.0f);
}

TEST(PhysicsWorld, AKinematicBodyThatDetectsNoCollisionsStillFollowsItsMovesAndItsTransform) {
    // a part carried on a stack: kinematic, colliding with nothing, moved with its carrier
    Engine eng;
    PhysicsScene::Floor();
    Rigidbody* part = PhysicsScene::DynamicBox("Part", {0, 0.5f, 0}, {1, 1, 1});
    part->set_isKinematic(true);
    part->set_detectCollisions(false);
    Rigidbody* crate = PhysicsScene::DynamicBox("Crate", {0, 0.5f, 2}, {1, 1, 1});
    PhysicsScene::Steps(10);
    const float dt = Time::fixedDeltaTime();
    for (int i = 0; i < 40; ++i) {
        // 40 moves of 0.05 end at z = 2, exactly where the crate stands, so a pusher that still
        // collided would have shoved it away.
        part->MovePosition(part->position() + Vector3::forward() * 0.05f);
        PhysicsScene::Steps(1);
    }
    EXPECT_NEAR(part->transform()->position().z, 2.0f, 1e-4f);
    // 0.05 units in 0.02 s give 2.5 units per second.
    EXPECT_NEAR(part->velocity().z, 0.05f / dt, 1e-2f);  // derived from the move
    EXPECT_NEAR(crate->position().z, 2.0f, 1e-3f);        // passed through, pushing nothing
    PhysicsScene::Steps(1);
    EXPECT_NEAR(part->velocity().magnitude(), 0.0f, 1e-6f);  // no move, at rest

    part->transform()->set_position({3, 2, 1});
    PhysicsScene::Steps(1);
    EXPECT_NEAR((part->position() - Vector3(3, 2, 1)).magnitude(), 0.0f, 1e-5f);
    Collider* found[4];
    // The part is at the centre of this sphere, yet the query must not report it while its
    // collision detection is off.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({3, 2, 1}, 1.0f, found, 4, Physics::AllLayers), 0);

    // dropped: it joins the simulation where its transform put it and lands on the floor
    part->set_isKinematic(false);
    part->set_detectCollisions(true);
    // Asked before any step, so the part must be visible to queries at once. The floor is 2 units
    // below the centre and the crate is farther off than the radius of 1, which leaves the part as
    // the only hit.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({3, 2, 1}, 1.0f, found, 4, Physics::AllLayers), 1);
    PhysicsScene::Steps(100);
    EXPECT_NEAR(part->position().y, 0.5f, 0.02f);
    // Staying at x = 3 shows that the part dropped straight down from where its transform put it.
    EXPECT_NEAR(part->position().x, 3.0f, 1e-2f);
}

TEST(PhysicsWorld, DetectCollisionsOffLetsABodyFallThroughButKeepsItSimulated) {
    Engine eng;
    PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    PhysicsScene::Steps(10);
    box->set_detectCollisions(false);
    PhysicsScene::Steps(20);
    // Falling shows that the body is still simulated: 0.4 s of gravity takes it from 0.5 to about
    // -0.3, through the floor.
    EXPECT_LT(box->position().y, 0.0f);
    Collider* found[4];
    // The mask holds only layer 0, the box's own, so the floor on layer 9 cannot add a hit.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(box->position(), 2.0f, found, 4, 1 << 0), 0);
}

}  // namespace
}  // namespace engine

namespace engine {

TEST(PhysicsWorld, ChangingTheFixedStepKeepsRestingBodiesAsleepAndInPlace) {
    Engine engine;
    test::PhysicsScene::StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* box = test::PhysicsScene::DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    // Stops as soon as the box sleeps; the limit of 600 frames keeps a box that never sleeps from
    // hanging the test.
    for (int i = 0; i < 600 && !box->IsSleeping(); ++i) engine.Step();
    // Fatal, because staying asleep means nothing for a body that was awake to begin with.
    ASSERT_TRUE(box->IsSleeping());
    Vector3 rest = box->transform()->position();
    // a slow-motion effect rewrites the step every frame
    for (int i = 0; i < 30; ++i) {
        // Shrinks the step from 0.02 in the first round to 0.0084 in the last, a different value
        // every frame.
        Time::set_fixedDeltaTime(0.02f * (1.0f - 0.02f * static_cast<float>(i)));
        engine.Step();
    }
    EXPECT_TRUE(box->IsSleeping());
    // Exact equality is intended: a sleeping body must not move at all, not even by a rounding
    // error.
    EXPECT_EQ(box->transform()->position(), rest);
}

}  // namespace engine
