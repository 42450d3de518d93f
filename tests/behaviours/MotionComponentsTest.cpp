/*
 * Checks the components that turn, scale or place an object from time, motion or another object.
 * Most tests build objects in code or from template text, step the engine in frames of 0.02 s and
 * compare the resulting transform with values worked out by hand. The loading test instead runs
 * every listed component type through the template loader, once with valid fields and once with an
 * unknown one. Where several components act in one frame, the order in which they are added or run
 * is part of the setup.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "KitFixture.h"
#include "behaviours/Billboard.h"
#include "behaviours/CenterOfMassHelper2D.h"
#include "behaviours/ForceRotationIdentity.h"
#include "behaviours/LockRotation.h"
#include "behaviours/LookAlongDirection3.h"
#include "behaviours/LookAlongVelocity.h"
#include "behaviours/LookAlongDirection2.h"
#include "behaviours/OffscreenIndicator.h"
#include "behaviours/Rotator.h"
#include "behaviours/ScaleByVelocity.h"
#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/reflect/SerializationError.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"

namespace arena::kit {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

using Motion = Kit;

TEST_F(Motion, ARotatorTurnsItsRatePerPeriodAboutItsOwnAxes) {
    struct Case {
        const char* label;
        const char* fields;  // the template's Rotator fields
        Quaternion perSecond;
    };
    // The rate is Rotation divided by Time: 90 degrees over 2 seconds is 45 a second, and a Time
    // of -1 turns the default 10 into -10.
    const Case cases[] = {
        {"construction values: 10 degrees a second about its own y", "", Quaternion::Euler(0, 10, 0)},
        {"90 degrees about z every 2 seconds", R"(, "Rotation": [0, 0, 90], "Time": 2)", Quaternion::Euler(0, 0, 45)},
        {"a negative period turns the other way", R"(, "Time": -1)", Quaternion::Euler(0, -10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // tilted, so that turning about the world's y would show
        GameObject* go = Build(std::string(R"([{"name": "R", "rotation": [90, 0, 0], "components": [{"type": "Rotator")") +
                               c.fields + "}]}]")[0];
        const Quaternion start = go->transform()->rotation();
        engine_.Step(50);  // one second
        // Multiplying the turn on the right applies it in the object's own axes. On the left it
        // would be a turn about the world's axes, which the 90 degree tilt makes a different
        // result.
        ExpectSameRotation(go->transform()->rotation(), start * c.perSecond);
        engine::Object::DestroyImmediate(go);
    }
    // The rate divides by the period, so a Time of 0 is refused at load.
    EXPECT_THROW(Build(R"([{"name": "R", "components": [{"type": "Rotator", "Time": 0}]}])"), engine::SerializationError);
    EXPECT_THROW(Build(R"([{"name": "R", "components": [{"type": "Rotator", "Speed": 1}]}])"), engine::SerializationError)
        << "an unknown field is a load error";
}

TEST_F(Motion, EveryKitComponentLoadsFromATemplateAndRefusesAnUnknownField) {
    const char* types[] = {"Billboard", "Rotator", "ForceRotationIdentity", "LockRotation", "BaseLookAlongDirection",
                           "LookAlongDirection2", "LookAlongDirection3", "LookAlongVelocity", "ScaleByVelocity",
                           "RigidBodyVelocityHelper", "CenterOfMassHelper2D", "OffscreenIndicator", "DestroyOnDelay",
                           "RandomMaterial", "OnDestoryProxy", "ColliderProxy2D", "TriggerProxy2D",
                           "CylinderCollider", "DestroyOnFallingDeep", "FloatWater", "NonConvexMeshCollider"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        // The text stops inside the component's braces, so the same prefix can be closed as it is
        // or after one more field.
        const std::string node = std::string(R"([{"name": "X", "components": [{"type": ")") + type + "\"";
        auto roots = Build(node + "}]}]");
        ASSERT_EQ(roots.size(), 1u);
        // The tested component was added last, so it is at the back of the list.
        EXPECT_STREQ(roots[0]->components().back()->TypeName(), type);
        engine::Object::DestroyImmediate(roots[0]);
        try {
            Build(node + R"(, "colour": 1}]}])");
            ADD_FAILURE() << "an unknown field loaded";
        } catch (const engine::SerializationError& e) {
            // The error has to name the offending field, so that a template's author can find it.
            EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Motion, TheRotationHoldersAndVelocityTurnersSetTheirRotation) {
    // a parent turning about y carries its children round; the holders undo that
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_localRotation(Quaternion::Euler(0, 30, 0));
    parent->AddComponent<Rotator>()->Rotation = {0, 50, 0};  // first, so it turns before they hold
    GameObject* upright = GameObject::Create("Upright", parent->transform());
    upright->AddComponent<ForceRotationIdentity>();
    GameObject* locked = GameObject::Create("Locked", parent->transform());
    locked->AddComponent<LockRotation>();  // remembers the parent's 30 degrees now

    // a 2D body moving left turns its follower to 90 about z; one moving too slowly does not
    GameObject* bodyObject = GameObject::Create("Body");
    bodyObject->AddComponent<engine::CircleCollider2D>();
    auto* body = bodyObject->AddComponent<engine::Rigidbody2D>();
    body->set_gravityScale(0.0f);
    // Headings are measured from +y, counterclockwise: (0, 1) is 0 and (-2, 0) is 90 degrees about
    // z.
    body->set_velocity({-2, 0});
    auto* follower = GameObject::Create("Follower")->AddComponent<LookAlongVelocity>();
    // The tilt about x shows that only z is replaced: the expected result is (10, 0, 90).
    follower->transform()->set_eulerAngles({10, 0, 0});
    follower->rigidbody = body;
    auto* sluggish = GameObject::Create("Sluggish")->AddComponent<LookAlongVelocity>();
    // The body moves at 2, below this threshold of 5, so this follower keeps its identity
    // rotation.
    sluggish->minVelocity = 5.0f;
    sluggish->rigidbody = body;
    // The z of 9 has no place in a 2D centre of mass; only x and y are checked below.
    body->gameObject()->AddComponent<CenterOfMassHelper2D>()->CenterOfMass = {0.25f, -0.5f, 9};

    // moved by hand each step, a 3D follower faces along its travel
    GameObject* walker = GameObject::Create("Walker");
    walker->AddComponent<LookAlongDirection3>();

    for (int i = 0; i < 10; ++i) {
        // The follower reads its direction from the change in position, so the walker has to move
        // before each step.
        walker->transform()->set_position(walker->transform()->position() + Vector3(0.1f, 0, -0.1f));
        engine_.Step();
    }
    ExpectSameRotation(upright->transform()->rotation(), Quaternion::identity());
    ExpectSameRotation(locked->transform()->rotation(), Quaternion::Euler(0, 30, 0));
    // Ten frames of 0.02 s at 50 degrees a second carry the parent from 30 to 40 degrees. Had it
    // stood still, the checks on the two held children would prove little.
    EXPECT_FALSE(parent->transform()->rotation() == Quaternion::Euler(0, 30, 0)) << "the parent did turn";
    ExpectSameRotation(follower->transform()->rotation(), Quaternion::Euler(10, 0, 90));
    ExpectSameRotation(sluggish->transform()->rotation(), Quaternion::identity());
    ExpectNear(walker->transform()->forward(), Vector3(1, 0, -1).normalized());
    EXPECT_NEAR(body->centerOfMass().x, 0.25f, 1e-5f);
    EXPECT_NEAR(body->centerOfMass().y, -0.5f, 1e-5f);
}

// The stretch is bias + strength x speed. It becomes the scale along the axis, the other of x and
// y becomes the length of the start scale's (x, y) divided by the stretch, and z becomes 1.
TEST_F(Motion, ScaleByVelocityStretchesAlongItsAxisAndSqueezesAcross) {
    struct Case {
        const char* label;
        Vector3 startScale;
        float bias, strength;
        ScaleByVelocity::Axis axis;
        Vector2 velocity;
        Vector3 expected;
    };
    const float h = std::sqrt(2.0f) / 2.0f;
    // In the third case the speed is |(0.9, 1.2)| = 1.5 and the stretch 0 + 2 x 1.5 = 3. The start
    // (3, 4) has length 5, so x is 5/3 and y is 3. A start of (1, 1) has length sqrt 2, and a
    // stretch of 2 leaves h across. In the last case the stretch is -1 + 1 x 1 = 0, which cannot
    // be divided by, so the scale stays.
    const Case cases[] = {
        {"unit start, speed 1, axis Y", {1, 1, 1}, 1, 1, ScaleByVelocity::Axis::Y, {0, 1}, {h, 2, 1}},
        {"unit start, speed 1, axis X", {1, 1, 1}, 1, 1, ScaleByVelocity::Axis::X, {-1, 0}, {2, h, 1}},
        {"start (3, 4), speed 1.5, strength 2", {3, 4, 7}, 0, 2, ScaleByVelocity::Axis::Y, {0.9f, 1.2f}, {5.0f / 3, 3, 1}},
        {"a body at rest keeps the scale", {2, 3, 4}, 1, 1, ScaleByVelocity::Axis::Y, {0, 0}, {2, 3, 4}},
        {"a stretch of 0 keeps the scale", {2, 3, 4}, -1, 1, ScaleByVelocity::Axis::Y, {1, 0}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* bodyObject = GameObject::Create("Body");
        bodyObject->AddComponent<engine::CircleCollider2D>();
        auto* body = bodyObject->AddComponent<engine::Rigidbody2D>();
        // Gravity would change the speed that the expected scale is computed from.
        body->set_gravityScale(0.0f);
        body->set_velocity(c.velocity);
        GameObject* go = GameObject::Create("Blob");
        go->transform()->set_localScale(c.startScale);
        auto* scaler = go->AddComponent<ScaleByVelocity>();
        scaler->bias = c.bias;
        scaler->strength = c.strength;
        scaler->axis = c.axis;
        scaler->rigidbody = body;
        engine_.Step();
        ExpectNear(go->transform()->localScale(), c.expected);
        engine::Object::DestroyImmediate(go);
        // Every case puts its body at the origin, so this one has to go before the next is created
        // or their circles would overlap.
        engine::Object::DestroyImmediate(bodyObject);
    }
}

// exposes the physics step so a test can run exactly one
struct TurningProbe : LookAlongDirection2 {
    using LookAlongDirection2::FixedUpdate;
};

TEST_F(Motion, LookAlongDirection2GoesHalfwayToTheHeadingTheShorterWayRound) {
    struct Case {
        const char* label;
        float startZ;
        Vector2 stepMove;  // per physics step, for the first `movingSteps` steps
        int movingSteps;
        std::vector<float> angles;  // the rotation about z after each step
    };
    // Moving by (s, c) is a heading of -170, the same as 190. From 170 the short way is 20 degrees
    // up through 180, giving 180, 185 and 187.5, rather than 340 degrees back.
    const float left = 0.1f, s = std::sin(170 * engine::Mathf::Deg2Rad) * 0.1f, c = std::cos(170 * engine::Mathf::Deg2Rad) * 0.1f;
    const Case cases[] = {
        {"moving left, heading 90", 0, {-left, 0}, 3, {45, 67.5f, 78.75f}},
        {"a stop keeps turning to the last heading", 0, {-left, 0}, 1, {45, 67.5f, 78.75f}},
        {"across 180 the short way", 170, {s, c}, 2, {180, 185, 187.5f}},
        {"too slow to count leaves the heading 0", 30, {0.0001f, 0}, 3, {15, 7.5f, 3.75f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        GameObject* go = GameObject::Create("Arrow");
        go->transform()->set_eulerAngles({20, 0, 0});
        auto* look = go->AddComponent<TurningProbe>();  // its enable step measures no motion
        // Setting z after the component is added keeps its enable step from altering the angle
        // that the first measured step starts from.
        go->transform()->set_eulerAngles({20, 0, k.startZ});
        for (size_t i = 0; i < k.angles.size(); ++i) {
            if (static_cast<int>(i) < k.movingSteps)
                go->transform()->set_position(go->transform()->position() + Vector3(k.stepMove.x, k.stepMove.y, 0));
            // Called directly rather than through the engine, so each expected angle belongs to
            // exactly one step.
            look->FixedUpdate();
            const Vector3 euler = go->transform()->eulerAngles();
            // Euler angles can come back a full turn apart, so the comparison uses the wrapped
            // difference, where 185 and -175 are equal.
            EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.z, k.angles[i]), 0.0f, 1e-3f) << "step " << i << ": " << euler.z;
            EXPECT_NEAR(engine::Mathf::DeltaAngle(euler.x, 20), 0.0f, 1e-3f) << "the x rotation is kept";
        }
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(Motion, ABillboardLiesParallelToTheCameraImageAfterTheUpdates) {
    GameObject* label = GameObject::Create("Label");
    label->transform()->set_position({4, 1, -3});
    label->AddComponent<Billboard>();  // before any camera exists: it takes the main one later
    GameObject* eye = GameObject::Create("Camera");
    eye->set_tag("MainCamera");
    eye->AddComponent<engine::Camera>();
    // The roll of 10 degrees matters: without it a billboard that ignored the camera's up
    // direction could still pass.
    eye->transform()->SetPositionAndRotation({0, 8, -10}, Quaternion::Euler(35, 20, 10));
    // something else turning the label during the updates is undone after them
    label->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
    engine_.Step();
    // The label takes the camera's own forward, not the line from camera to label. Its place off
    // the camera's axis makes the two differ.
    ExpectNear(label->transform()->forward(), eye->transform()->forward());
    ExpectNear(label->transform()->up(), eye->transform()->up());
    ExpectNear(label->transform()->position(), {4, 1, -3});
}

TEST_F(Motion, AnOffscreenIndicatorFollowsItsOwnerAndAimsAtItsTargetAtOnceAndEachStep) {
    GameObject* owner = GameObject::Create("Owner");
    owner->transform()->set_position({1, 0, 1});
    GameObject* target = GameObject::Create("Target");
    target->transform()->set_position({1, 0, 11});
    auto* pointer = GameObject::Create("Pointer")->AddComponent<OffscreenIndicator>();

    pointer->set_Owner(owner);
    // No frame has run yet, so the setter itself must have moved the pointer; the aim after
    // set_Target is tested the same way.
    ExpectNear(pointer->transform()->position(), {1, 0, 1});
    pointer->set_Target(target);
    ExpectNear(pointer->transform()->forward(), Vector3::forward());

    owner->transform()->set_position({11, 0, 11});
    engine_.Step();
    ExpectNear(pointer->transform()->position(), {11, 0, 11});
    // From (11, 0, 11) the target at (1, 0, 11) lies along -x, so following the owner and aiming
    // anew must both happen in this step.
    ExpectNear(pointer->transform()->forward(), Vector3::left());

    // The pointer has to cope with its target being destroyed: it goes on following the owner and
    // keeps its last heading.
    engine::Object::DestroyImmediate(target);
    owner->transform()->set_position({0, 0, 0});
    engine_.Step();
    ExpectNear(pointer->transform()->position(), {0, 0, 0});
    SCOPED_TRACE("without a target the heading stays");
    ExpectNear(pointer->transform()->forward(), Vector3::left());
}

}  // namespace
}  // namespace arena::kit
