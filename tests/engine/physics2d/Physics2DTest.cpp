/*
 * Runs small 2D physics scenes step by step and checks the events, positions and velocities that
 * come out. The helpers build objects whose recorder component writes collision and trigger begins
 * into a shared Log2D, so a test can compare the whole sequence of events across objects. A scene
 * needs a live Engine first, then its objects, then calls to Steps, because nothing moves or
 * reports until the world is stepped. The last test leaves motion aside and checks loading from
 * JSON and the errors for faulty fields.
 */
#include <gtest/gtest.h>

#include "../ComponentLoadError.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

/// Every 2D begin an object receives, as "receiver<-other" (contacts) or "receiver<~other"
/// (triggers), with the contact's details.
struct Log2D {
    // Contacts and triggers share this list, which keeps their order relative to each other. The
    // two lists below grow only on contacts, so their indexes match this one only while no trigger
    // has been logged.
    std::vector<std::string> lines;
    std::vector<Collision2D> collisions;
    std::vector<Vector2> points;
};

class Recorder2D : public Behaviour {
public:
    // Borrowed, not owned. Make sets it right after AddComponent, and the callbacks use it without
    // a null check, so it has to be set before the first step.
    Log2D* log = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        log->lines.push_back(gameObject()->name() + "<-" + c.gameObject->name());
        log->collisions.push_back(c);
        log->points.push_back(c.contactPoint);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        log->lines.push_back(gameObject()->name() + "<~" + other.gameObject()->name());
    }
};

// With a null log the object gets no recorder and its events go unrecorded, which suits tests that
// look only at motion.
GameObject* Make(const std::string& name, Vector2 position, Log2D* log, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position({position.x, position.y, 0.0f});
    if (log) go->AddComponent<Recorder2D>()->log = log;
    return go;
}

GameObject* Floor(Log2D* log, int layer = 0) {
    GameObject* go = Make("Floor", {0.0f, -0.5f}, log, layer);
    go->AddComponent<BoxCollider2D>()->set_size({40.0f, 1.0f});
    return go;
}

Rigidbody2D* Ball(const std::string& name, Vector2 position, Log2D* log, int layer = 0) {
    GameObject* go = Make(name, position, log, layer);
    go->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    return go->AddComponent<Rigidbody2D>();
}

// A step is 0.02 seconds, so 50 steps make one second.
void Steps(int count) {
    for (int i = 0; i < count; ++i) PhysicsWorld2D::Get().Step();
}

/// A ball and a two-collider crate dropped together on a floor; the crate's circle reaches as
/// low as its box, so both of its colliders touch the floor in the same step.
Log2D DropBallAndCrate() {
    // A new engine for each call gives both runs the same starting state, which the exact
    // comparison of two runs depends on.
    Engine eng;
    Log2D log;
    // The order of creation matters: floor, ball, crate is also the order in which the expected
    // events name their receivers within a pair.
    Floor(&log);
    Ball("Ball", {-3.0f, 2.0f}, &log);
    GameObject* crate = Make("Crate", {3.0f, 2.0f}, &log);
    crate->AddComponent<BoxCollider2D>();
    crate->AddComponent<CircleCollider2D>()->set_radius(0.5f);
    crate->AddComponent<Rigidbody2D>();
    Steps(150);
    return log;
}

TEST(Physics2D, ContactBeginsOncePerSideInInstanceOrderAndRepeatExactly) {
    Log2D log = DropBallAndCrate();
    // The crate has two colliders on the floor but yields a single begin for each side, because
    // contacts are reported per pair of bodies and not per pair of colliders.
    ASSERT_EQ(log.lines, (std::vector<std::string>{"Floor<-Ball", "Ball<-Floor", "Floor<-Crate",
                                                  "Crate<-Floor"}));
    // There are no triggers in this scene, so index 1 is the collision behind "Ball<-Floor". Its
    // engine is gone by now, so only plain values and a null check are read from it.
    const Collision2D& onBall = log.collisions[1];
    EXPECT_EQ(onBall.rigidbody, nullptr);  // the floor is a static collider
    EXPECT_NEAR(onBall.contactPoint.y, 0.0f, 0.05f);
    EXPECT_NEAR(onBall.contactPoint.x, -3.0f, 0.05f);
    // the floor comes up at the falling ball: the other's velocity minus its own points up
    EXPECT_GT(onBall.relativeVelocity.y, 4.0f);
    EXPECT_FLOAT_EQ(log.collisions[0].relativeVelocity.y, -onBall.relativeVelocity.y);

    Log2D again = DropBallAndCrate();
    EXPECT_EQ(again.lines, log.lines);
    // Plain equality instead of a tolerance: a repeated run must give the same floats, not just
    // close ones.
    for (size_t i = 0; i < log.points.size(); ++i) {
        EXPECT_EQ(again.points[i].x, log.points[i].x);
        EXPECT_EQ(again.points[i].y, log.points[i].y);
    }
}

TEST(Physics2D, MovesByHandTeleportBeginAgainAndWakeWhatRests) {
    Engine eng;
    Log2D log;
    GameObject* floor = Floor(&log);
    Rigidbody2D* ball = Ball("Ball", {0.0f, 2.0f}, &log);
    Steps(200);
    // One landing gives two lines, one for each side.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_FALSE(ball->IsAwake());

    ball->transform()->set_position({0.0f, 2.0f, 0.0f});  // a move by hand teleports the body
    Steps(200);
    // The lift ended the old contact, so the second landing adds two more lines to the first two.
    EXPECT_EQ(log.lines.size(), 4u);

    // a sleeping body does not hang in the air when its support is moved away under it
    ASSERT_FALSE(ball->IsAwake());
    // The floor drops by 2, which puts its top at y = -2 and the resting ball at -2 + 0.5 = -1.5.
    // Unless the move wakes the ball, it stays at 0.5.
    floor->transform()->set_position({0.0f, -2.5f, 0.0f});
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().y, -1.5f, 0.02f);
}

TEST(Physics2D, TriggersLetBodiesThroughAndTellBothSidesOnce) {
    Engine eng;
    Log2D log;
    Floor(&log);
    GameObject* zone = Make("Zone", {0.0f, 3.0f}, &log);
    auto* area = zone->AddComponent<BoxCollider2D>();
    // The zone covers y from 2.5 to 3.5, between the ball's start at 6 and the floor, so the
    // trigger lines must come before the contact lines.
    area->set_size({4.0f, 1.0f});
    area->set_isTrigger(true);
    Rigidbody2D* ball = Ball("Ball", {0.0f, 6.0f}, &log);
    Steps(200);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Zone<~Ball", "Ball<~Zone", "Floor<-Ball",
                                                  "Ball<-Floor"}));
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);  // fell through onto the floor

    // a platform turned into a trigger no longer holds what rests on it
    GameObject* shelf = Make("Shelf", {5.0f, 3.0f}, nullptr);
    auto* board = shelf->AddComponent<BoxCollider2D>();
    board->set_size({2.0f, 1.0f});
    // The shelf's top is at 3 + 0.5 = 3.5, so a ball of radius 0.5 starts at 4.0 just touching it
    // and should stay there until the shelf becomes a trigger.
    Rigidbody2D* crate = Ball("Crate", {5.0f, 4.0f}, nullptr);
    Steps(100);
    EXPECT_NEAR(crate->transform()->position().y, 4.0f, 0.02f);
    board->set_isTrigger(true);
    Steps(100);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
}

TEST(Physics2D, BodyTypesMoveAsTheirTypeSays) {
    struct Case {
        RigidbodyType2D type;
        bool falls;
        bool drifts;
    };
    for (const Case& c : {Case{RigidbodyType2D::Dynamic, true, true},
                          Case{RigidbodyType2D::Kinematic, false, true},
                          Case{RigidbodyType2D::Static, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Engine eng;
        Rigidbody2D* body = Ball("Body", {0.0f, 10.0f}, nullptr);
        body->set_bodyType(c.type);
        body->set_velocity({2.0f, 0.0f});
        // At 2 units per second a body that drifts reaches about x = 2, past the limit of 1.9.
        // There is no floor, so a body that falls ends well below 9.
        Steps(50);  // one second
        Vector3 p = body->transform()->position();
        EXPECT_EQ(p.y < 9.0f, c.falls) << p.y;
        EXPECT_EQ(p.x > 1.9f, c.drifts) << p.x;
        EXPECT_NEAR(body->speed(), body->velocity().magnitude(), 1e-6f);
    }
}

TEST(Physics2D, KinematicBodiesPushDynamicOnesAndMeetNoStatics) {
    Engine eng;
    Log2D log;
    // Without a Rigidbody2D the wall is static. Its near face is at 3 - 0.5 = 2.5, so the crate
    // meets it with its centre near x = 2.
    Make("Wall", {3.0f, 0.0f}, &log)->AddComponent<BoxCollider2D>()->set_size({1.0f, 4.0f});
    Rigidbody2D* pusher = Ball("Pusher", {-3.0f, 0.0f}, &log);
    pusher->set_bodyType(RigidbodyType2D::Kinematic);
    pusher->set_velocity({4.0f, 0.0f});
    Rigidbody2D* crate = Ball("Crate", {-1.0f, 0.0f}, &log);
    // Without gravity the crate stays level with the pusher and is hit head-on.
    crate->set_gravityScale(0.0f);
    Steps(60);
    // Guards the begin() + 4 below. Only the first four lines are compared, so further begins are
    // allowed once the crate is caught between pusher and wall.
    ASSERT_GE(log.lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 4),
              (std::vector<std::string>{"Pusher<-Crate", "Crate<-Pusher", "Wall<-Crate",
                                        "Crate<-Wall"}));
    Steps(60);  // the pusher passes through the wall: kinematic and static never meet
    // After 120 steps, or 2.4 seconds, the pusher is at about -3 + 4 * 2.4 = 6.6, well past the
    // wall's far face at 3.5.
    EXPECT_GT(pusher->transform()->position().x, 3.5f);
    for (const std::string& line : log.lines)
        EXPECT_TRUE(line != "Pusher<-Wall" && line != "Wall<-Pusher") << line;
}

TEST(Physics2D, IgnoredLayerPairsNeitherTouchNorTrigger) {
    // The run with false is the control: it shows that the same scene does produce events when the
    // layers are not ignored.
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        Engine eng;
        Log2D log;
        PhysicsWorld2D::Get().IgnoreLayerCollision(8, 9, ignore);
        Floor(&log, 9);
        GameObject* zone = Make("Zone", {0.0f, 3.0f}, &log, 9);
        auto* area = zone->AddComponent<BoxCollider2D>();
        area->set_isTrigger(true);
        Rigidbody2D* ball = Ball("Ball", {0.0f, 6.0f}, &log, 8);
        Steps(100);
        if (ignore) {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_LT(ball->transform()->position().y, -1.0f);
        } else {
            // Two lines from the zone and two from the floor.
            EXPECT_EQ(log.lines.size(), 4u);
            EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
        }
    }
}

TEST(Physics2D, MassAndCentreOfMassSurviveColliderChanges) {
    Engine eng;
    GameObject* go = Make("Body", {0.0f, 0.0f}, nullptr);
    go->AddComponent<CircleCollider2D>()->set_offset({1.0f, 0.0f});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->set_gravityScale(0.0f);
    EXPECT_NEAR(body->centerOfMass().x, 1.0f, 1e-5f);  // the shapes' centroid
    body->set_centerOfMass({0.25f, -0.5f});
    // A new collider would move a computed centre of mass, but one set by hand has to stay where
    // it was put.
    go->AddComponent<BoxCollider2D>()->set_offset({-2.0f, 0.0f});
    EXPECT_NEAR(body->centerOfMass().x, 0.25f, 1e-5f);
    EXPECT_NEAR(body->centerOfMass().y, -0.5f, 1e-5f);
    // Drops the value set by hand and goes back to the shapes' centroid, now drawn from a circle
    // at x = 1 and a box at x = -2.
    body->ResetCenterOfMass();
    EXPECT_LT(body->centerOfMass().x, 0.0f);  // the box weighs more than the circle

    // the Rigidbody2D's mass, not the shapes' area, answers a force
    body->set_mass(4.0f);
    body->AddForce({200.0f, 0.0f});
    Steps(1);
    // Force over mass times the step: 200 / 4 * 0.02 = 1.
    EXPECT_NEAR(body->velocity().x, 200.0f / 4.0f * 0.02f, 1e-4f);
}

TEST(Physics2D, ComponentsLoadFromFilesAndFaultsNameTheField) {
    Engine eng;
    Json nodes = Json::parse(R"([
      {"name": "Ship", "components": [
        {"type": "Rigidbody2D", "bodyType": 1, "mass": 2, "gravityScale": 0.5, "drag": 0.25,
         "angularDrag": 1, "freezeRotation": true},
        {"type": "CircleCollider2D", "radius": 0.75, "offset": [0, 1], "isTrigger": true},
        {"type": "BoxCollider2D", "size": [2, 0.5]}]}
    ])");
    auto roots = SceneLoader::Build(nodes, "inline.scene", nullptr, true);
    ASSERT_EQ(roots.size(), 1u);
    auto* rb = roots[0]->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.25f);
    EXPECT_TRUE(rb->freezeRotation());
    auto* circle = roots[0]->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius(), 0.75f);
    EXPECT_FLOAT_EQ(circle->offset().y, 1.0f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<BoxCollider2D>()->size().x, 2.0f);
    // Both colliders and the Rigidbody2D belong to one object and so to one body.
    EXPECT_EQ(PhysicsWorld2D::Get().bodyCount(), 1);

    struct Case {
        const char* component;
        const char* field;
    };
    // The last case uses a field name the 2D circle does not know: its shift is called offset, and
    // center must be refused, not skipped.
    for (const Case& c : {Case{R"({"type": "Rigidbody2D", "mass": 0})", "Rigidbody2D.mass"},
                          Case{R"({"type": "Rigidbody2D", "bodyType": 3})", "Rigidbody2D.bodyType"},
                          Case{R"({"type": "BoxCollider2D", "size": [1, -1]})", "BoxCollider2D.size"},
                          Case{R"({"type": "CircleCollider2D", "radius": -1})", "CircleCollider2D.radius"},
                          Case{R"({"type": "CircleCollider2D", "center": [0, 0]})",
                               "CircleCollider2D.center"}}) {
        SCOPED_TRACE(c.component);
        enginetest::ExpectComponentLoadError(c.component, "broken.scene", {"broken.scene", "X", c.field});
    }
}

}  // namespace
}  // namespace engine
