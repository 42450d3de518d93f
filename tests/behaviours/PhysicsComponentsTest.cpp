/*
 * Checks the components that build colliders, pass on physics events or react to a body's motion.
 * Apart from the mesh grid, which is called directly as a function on triangles, the tests build
 * objects, step the engine in frames of 0.02 s and read back positions, velocities, parts or
 * recorded callbacks. Expected values follow from the shapes and from simple mechanics, with
 * tolerances where contacts settle. Objects and handles are read with care around destruction,
 * since a component may remove its own object during a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "behaviours/ColliderProxy2D.h"
#include "behaviours/CylinderCollider.h"
#include "behaviours/DestroyOnFallingDeep.h"
#include "behaviours/FloatWater.h"
#include "behaviours/NonConvexMeshCollider.h"
#include "behaviours/OnDestoryProxy.h"
#include "behaviours/RigidBodyVelocityHelper.h"
#include "behaviours/TriggerProxy2D.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/reflect/SerializationError.h"

namespace arena::kit {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

using PhysicsKit = Kit;

TEST_F(PhysicsKit, ACylinderColliderBuildsItsBoxesAndCapsUnderTheChosenParent) {
    // The tag, layer, material and trigger flag are set on the drum or its component, and all must
    // reach the parts. The parts go under Holder, which stands elsewhere, so their place must come
    // from the drum and not from their parent.
    auto roots = Build(R"([
      {"name": "Holder", "position": [0, -5, 0]},
      {"name": "Drum", "tag": "Player", "layer": 4, "position": [10, 0, 0], "rotation": [0, 30, 0],
       "components": [{"type": "CylinderCollider", "radius": 1, "height": 2, "Center": [0, 1, 0], "boxCount": 4,
                       "widthScale": 0.5, "capTop": true, "capBottom": true, "isTrigger": true,
                       "material": {"friction": 0.1}, "colliderParent": "Holder"}]}])");
    GameObject* holder = roots[0];
    GameObject* drum = roots[1];
    auto* cylinder = drum->GetComponent<CylinderCollider>();
    ASSERT_NE(cylinder, nullptr);
    EXPECT_FALSE(cylinder->enabled()) << "it disables itself once built";
    EXPECT_EQ(cylinder->_tag, "Player");
    // Four boxes and two caps make six parts.
    ASSERT_EQ(holder->transform()->childCount(), 6);
    ASSERT_EQ(cylinder->built().size(), 6u);

    const std::vector<std::string> names = {"Cylinder_Box", "Cylinder_Box", "Cylinder_Box", "Cylinder_Box",
                                            "Cylinder_Cap_Top", "Cylinder_Cap_Bottom"};
    // In the world this is (10, 1, 0), as the drum's turn about y leaves a point on its own axis
    // in place.
    const Vector3 centre = drum->transform()->TransformPoint({0, 1, 0});
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        GameObject* part = holder->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(part->name(), names[i]);
        EXPECT_EQ(part->layer(), 4);
        EXPECT_EQ(part->tag(), "Player");
        ExpectNear(part->transform()->position(), centre);
        auto* collider = part->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger());
        ASSERT_NE(collider->material(), nullptr);
        EXPECT_FLOAT_EQ(collider->material()->friction, 0.1f);
        if (i < 4) {
            auto* box = part->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            ExpectNear(box->size(), {0.25f, 2, 2});  // widthScale x 2r / boxCount, height, 2r
            // The boxes are spread over a full turn: 360 / 4 = 90 degrees apart, starting from the
            // drum's own 30.
            ExpectSameRotation(part->transform()->rotation(), Quaternion::Euler(0, 30 + 90.0f * i, 0));
        } else {
            auto* sphere = part->GetComponent<engine::SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            EXPECT_FLOAT_EQ(sphere->radius(), 1.0f);
            // The cap objects sit at the centre like the boxes. Only the sphere's own centre moves
            // by half the height, 2 / 2 = 1, up or down.
            ExpectNear(sphere->center(), {0, i == 4 ? 1.0f : -1.0f, 0});
        }
    }
    // The box width and the angle between boxes both divide by boxCount, so 0 is refused at load.
    EXPECT_THROW(Build(R"([{"name": "D", "components": [{"type": "CylinderCollider", "boxCount": 0}]}])"),
                 engine::SerializationError);
}

TEST_F(PhysicsKit, ACylinderUnderABodyWithoutAParentJoinsTheBodyAndStopsOnTheFloor) {
    auto roots = Build(R"([
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Drum", "position": [0, 3, 0], "components": [{"type": "Rigidbody"},
        {"type": "CylinderCollider", "radius": 0.5, "height": 1, "boxCount": 6}]}])");
    GameObject* drum = roots[1];
    // No colliderParent is named, so the boxes become children of the drum and belong to its body.
    // Without caps there are exactly six.
    EXPECT_EQ(drum->transform()->childCount(), 6);
    // Three seconds are ample for the fall. The floor's top is at y 0 and half the height is 0.5,
    // so an upright drum rests at 0.5.
    engine_.Step(150);
    // resting on a box edge or face: the boxes reach out to the radius (a 60-degree hexagon)
    EXPECT_NEAR(drum->transform()->position().y, 0.5f, 0.08f);
}

// Names reported by the two proxies, in separate lists so that passing the zone cannot be mistaken
// for touching the floor.
struct Log2D {
    std::vector<std::string> contacts;
    std::vector<std::string> triggers;
};

TEST_F(PhysicsKit, TheTwoDimensionalProxiesRaiseTheirCallbacksWithRealBodies) {
    // a ball falls through a trigger zone onto a floor
    Log2D log;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider2D>()->set_size({20, 1});
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->set_position({0, 2, 0});
    auto* zoneBox = zone->AddComponent<engine::BoxCollider2D>();
    // The zone covers y from 1.5 to 2.5, right in the path of the ball from 4 down to the floor at
    // 0.
    zoneBox->set_size({4, 1});
    zoneBox->set_isTrigger(true);
    zone->AddComponent<TriggerProxy2D>()->Callback.Subscribe(
        [&](engine::Collider2D& other) { log.triggers.push_back(other.gameObject()->name()); });
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->set_position({0, 4, 0});
    ball->AddComponent<engine::CircleCollider2D>()->set_radius(0.5f);
    ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<ColliderProxy2D>()->Callback.Subscribe([&](const engine::Collision2D& c) {
        log.contacts.push_back(c.gameObject->name());
        EXPECT_EQ(c.rigidbody, nullptr) << "the floor is static";
    });
    engine_.Step(150);
    // One entry in each list also shows that the callbacks come once on entering, not again on
    // each step of overlap or rest.
    EXPECT_EQ(log.triggers, std::vector<std::string>{"Ball"});
    EXPECT_EQ(log.contacts, std::vector<std::string>{"Floor"}) << "the trigger is no contact";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsKit, FloatWaterPushesUpAndBrakesOnlyAtOrBelowTheWaterLine) {
    struct Case {
        const char* label;
        float y;
        Vector3 velocityAfterOneStep;
    };
    // mass 2, no gravity, moving at (1, 0, 0): force (0, 10, 0) - (5, 0, 0) for 0.02 s
    const Case cases[] = {
        {"below the line", -3.0f, {0.95f, 0.1f, 0}},
        {"on the line", -2.0f, {0.95f, 0.1f, 0}},
        {"above it", -1.9f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Gravity and both drags are off, so the component's force alone changes the velocity. The
        // water line is not set, so the cases around y = -2 rest on its default.
        auto roots = Build(R"([{"name": "Buoy", "components": [{"type": "SphereCollider"},
            {"type": "Rigidbody", "mass": 2, "useGravity": false, "drag": 0, "angularDrag": 0},
            {"type": "FloatWater", "buoyancy_force": 10}]}])");
        GameObject* buoy = roots[0];
        buoy->transform()->set_position({0, c.y, 0});
        auto* body = buoy->GetComponent<engine::Rigidbody>();
        body->set_velocity({1, 0, 0});
        engine_.Step();
        // The change is force / mass x time: 10 / 2 x 0.02 = 0.1 upwards and 5 / 2 x 0.02 = 0.05
        // off the forward speed.
        ExpectNear(body->velocity(), c.velocityAfterOneStep, 1e-3f);
        engine::Object::DestroyImmediate(buoy);
    }
}

TEST_F(PhysicsKit, DestroyOnFallingDeepRemovesTheObjectOnceBelowTheLine) {
    auto roots = Build(R"([{"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"},
        {"type": "Rigidbody"}, {"type": "DestroyOnFallingDeep", "DeathLine": -1}, {"type": "OnDestoryProxy"}]}])");
    GameObject* crate = roots[0];
    engine::Handle<GameObject> handle(crate);
    int destroyed = 0;
    // Counts the destroy callback, which must come once and not again.
    crate->GetComponent<OnDestoryProxy>()->Callback.Subscribe([&] { ++destroyed; });
    float lastY = 0;
    // nothing holds it up: it falls through the line at about 0.5 - g t^2 / 2 = -1 after 0.55 s
    for (int frame = 0; frame < 60 && handle; ++frame) {
        // Taken before the step, because the step may destroy the crate.
        lastY = crate->transform()->position().y;
        engine_.Step();
    }
    EXPECT_FALSE(handle) << "still there at y " << crate->transform()->position().y;
    EXPECT_EQ(destroyed, 1);
    // At the line the crate falls at about 5.4 a second, or 0.11 a step, so -1.5 leaves room for a
    // few steps but not for a late removal.
    EXPECT_GT(lastY, -1.5f) << "removed within a step of crossing, not later";
}

TEST_F(PhysicsKit, TheVelocityHelperKeepsTheSpeedFromBeforeTheImpact) {
    auto roots = Build(R"([
      {"name": "Wall", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 10, 10]}]},
      {"name": "Ball", "components": [{"type": "RigidBodyVelocityHelper"}],
       "children": [{"name": "Body", "components": [{"type": "SphereCollider"},
                      {"type": "Rigidbody", "useGravity": false}]}]}])");
    auto* helper = roots[1]->GetComponent<RigidBodyVelocityHelper>();
    auto* body = roots[1]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Rigidbody>();
    ASSERT_EQ(helper->_rigidBody.get(), body) << "the body below is taken when its own object has none";
    body->set_velocity({10, 0, 0});
    // The wall's near face is at x 2.5 and the ball covers 0.2 a step, so 30 steps are enough. The
    // loop must stop on the very step that slows the ball, since a further one would replace the
    // remembered speed with the one after the impact.
    for (int i = 0; i < 30 && body->velocity().x > 5.0f; ++i) engine_.Step();
    ASSERT_LT(body->velocity().x, 5.0f) << "the ball never reached the wall";
    EXPECT_NEAR(helper->PrevVelocity().x, 10.0f, 1e-3f);
}

TEST_F(PhysicsKit, TheMeshGridFollowsTheSurfaceAndRefusesAHugeGrid) {
    // two triangles making the unit square at z = 0, from (0, 0) to (1, 1)
    const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Starts as true, so the first call has to clear it.
    bool tooLarge = true;
    auto cells = NonConvexMeshCollider::BoxGrid(square, 0.25f, tooLarge);
    EXPECT_FALSE(tooLarge);
    ASSERT_EQ(cells.size(), 4u) << "four rows of four cells, each row one box";
    for (const auto& cell : cells) ExpectNear(cell.size, {1, 0.25f, 0.25f});
    // The surface at z = 0 fills the layer of cells from 0 to 0.25, which puts the centres at z
    // 0.125. The lowest row spans x 0 to 1 and y 0 to 0.25.
    ExpectNear(cells[0].center, {0.5f, 0.125f, 0.125f});

    // two patches apart leave the cells between them open (the shape stays concave)
    const std::vector<Vector3> apart = {{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}, {0.8f, 0, 0}, {1, 0, 0}, {1, 0.2f, 0}};
    // The patches end at x 0.2 and begin again at 0.8, so they touch only the first and the last
    // of four columns. The two empty cells between them break the row into two boxes.
    cells = NonConvexMeshCollider::BoxGrid(apart, 0.25f, tooLarge);
    ASSERT_EQ(cells.size(), 2u);
    ExpectNear(cells[0].center, {0.125f, 0.125f, 0.125f});
    ExpectNear(cells[1].center, {0.875f, 0.125f, 0.125f});
    ExpectNear(cells[1].size, {0.25f, 0.25f, 0.25f});

    // A unit square at 0.0001 a cell would need 10,000 x 10,000 cells, so the call sets the flag
    // and returns nothing.
    cells = NonConvexMeshCollider::BoxGrid(square, 1e-4f, tooLarge);
    EXPECT_TRUE(tooLarge);
    EXPECT_TRUE(cells.empty());
}

TEST_F(PhysicsKit, AMeshColliderOfACubeIsAHollowShellThatStopsABall) {
    // The cell size counts in the mesh's own space: a unit cube at 0.25 has four cells along an
    // edge, and the scale of 4 makes each one unit wide in the world.
    auto roots = Build(R"([
      {"name": "Box", "scale": [4, 4, 4], "components": [{"type": "MeshRenderer", "mesh": "Cube"},
        {"type": "NonConvexMeshCollider", "cellSize": 0.25}]},
      {"name": "Ball", "position": [0, 5, 0], "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody"}]}])");
    auto* mesh = roots[0]->GetComponent<NonConvexMeshCollider>();
    EXPECT_FALSE(mesh->enabled());
    // a 4 x 4 x 4 grid less its 2 x 2 x 2 inside, in rows along x: the 12 rows on the top,
    // bottom, front and back are whole boxes; the 4 middle rows keep only their two end cells
    EXPECT_EQ(mesh->built().size(), 12u + 4u * 2u);
    engine_.Step(100);
    // The lid's top is at y 2 and the ball's radius is 0.3, hence 2.3.
    EXPECT_NEAR(roots[1]->transform()->position().y, 2.3f, 0.1f) << "the ball rests on the lid";
}

}  // namespace
}  // namespace arena::kit
