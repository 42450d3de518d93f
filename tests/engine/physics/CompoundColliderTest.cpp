#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

using test::PhysicsScene;

GameObject* Child(const std::string& name, GameObject* parent, Vector3 localPosition) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->set_localPosition(localPosition);
    return go;
}

BoxCollider* Box(GameObject* go, Vector3 size) {
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    return box;
}

/// "Body/Collider" for what a ray straight down through (x, z) hits first, "-" for nothing.
std::string HitBelow(float x, float z) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 10.0f, z}, Vector3::down(), hit)) return "-";
    return hit.transform->gameObject()->name() + "/" + hit.collider->gameObject()->name();
}

struct Recorder : Behaviour {
    std::vector<Collision> seen;
    void OnCollisionEnter(const Collision& c) override { seen.push_back(c); }
};

TEST(CompoundColliders, AChildColliderShapesItsAncestorsBodyAtItsLocalOffsetAndRotation) {
    Engine eng;
    PhysicsScene::Floor();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->set_position({0, 5, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->set_freezeRotation(true);
    // a 2 x 0.2 x 0.2 bar turned upright, its centre 0.5 above the crate's origin
    GameObject* leg = Child("Leg", crate, {1, 0.5f, 0});
    leg->transform()->set_localRotation(Quaternion::Euler({0, 0, 90}));
    Box(leg, {2, 0.2f, 0.2f});

    PhysicsScene::Steps(150);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2);  // the floor and the crate
    // the bar's lower end (1 below its centre) rests on the floor at y = 0
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->position().x, 0.0f, 0.01f);
    EXPECT_NEAR(leg->transform()->position().y, 1.0f, 0.05f);
}

TEST(CompoundColliders, ContactsAndQueriesReportTheBodysObjectAndTheChildColliderHit) {
    Engine eng;
    GameObject* floor = PhysicsScene::Floor();
    auto* onFloor = floor->AddComponent<Recorder>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->set_position({0, 3, 0});
    auto* core = crate->AddComponent<SphereCollider>();
    core->set_radius(0.25f);
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->set_freezeRotation(true);
    auto* onCrate = crate->AddComponent<Recorder>();
    GameObject* foot = Child("Foot", crate, {2, 0, 0});
    BoxCollider* footBox = Box(foot, {1, 1, 1});
    auto* onFoot = foot->AddComponent<Recorder>();

    PhysicsScene::Steps(120);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);  // stands on the foot box
    ASSERT_EQ(onFloor->seen.size(), 1u);
    EXPECT_EQ(onFloor->seen[0].gameObject, crate);
    EXPECT_EQ(onFloor->seen[0].transform, crate->transform());
    EXPECT_EQ(onFloor->seen[0].rigidbody, rb);
    EXPECT_EQ(onFloor->seen[0].collider, footBox);
    ASSERT_EQ(onCrate->seen.size(), 1u);  // the body's object hears the contact
    EXPECT_EQ(onCrate->seen[0].gameObject, floor);
    EXPECT_TRUE(onFoot->seen.empty());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, footBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, crate->transform());
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, core);

    Collider* found[4] = {};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({2, 0.5f, 0}, 0.1f, found, 4), 1);
    EXPECT_EQ(found[0], footBox);
    EXPECT_EQ(footBox->attachedRigidbody(), rb);

    RaycastHit hits[4];
    ASSERT_EQ(Physics::SphereCastNonAlloc({2, 5, 0}, 0.1f, Vector3::down(), hits, 4, 4.5f), 1);
    EXPECT_EQ(hits[0].collider, footBox);
    EXPECT_EQ(hits[0].transform, crate->transform());
}

TEST(CompoundColliders, MembershipFollowsEnablingAddingRemovingAndReparenting) {
    Engine eng;
    GameObject* body = GameObject::Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->set_isKinematic(true);
    GameObject* arm = Child("Arm", body, {3, 0, 0});
    BoxCollider* armBox = Box(arm, {1, 1, 1});
    EXPECT_EQ(HitBelow(3, 0), "Body/Arm");
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);

    armBox->set_enabled(false);
    EXPECT_EQ(HitBelow(3, 0), "-");
    armBox->set_enabled(true);
    EXPECT_EQ(HitBelow(3, 0), "Body/Arm");
    arm->SetActive(false);
    EXPECT_EQ(HitBelow(3, 0), "-");
    arm->SetActive(true);
    EXPECT_EQ(HitBelow(3, 0), "Body/Arm");

    GameObject* leg = Child("Leg", body, {-3, 0, 0});
    BoxCollider* legBox = Box(leg, {1, 1, 1});
    EXPECT_EQ(HitBelow(-3, 0), "Body/Leg");
    Object::DestroyImmediate(legBox);
    EXPECT_EQ(HitBelow(-3, 0), "-");

    // out of the body: a static collider where it stands; back in: part of the body again
    arm->transform()->SetParent(nullptr);
    EXPECT_EQ(HitBelow(3, 0), "Arm/Arm");
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2);
    arm->transform()->SetParent(body->transform());
    EXPECT_EQ(HitBelow(3, 0), "Body/Arm");
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);

    // a new local pose takes effect with the next step
    arm->transform()->set_localPosition({5, 0, 0});
    PhysicsScene::Steps(1);
    EXPECT_EQ(HitBelow(3, 0), "-");
    EXPECT_EQ(HitBelow(5, 0), "Body/Arm");
    // the body object's scale spreads its children as the transforms do
    body->transform()->set_localScale({2, 2, 2});
    PhysicsScene::Steps(1);
    EXPECT_EQ(HitBelow(5, 0), "-");
    EXPECT_EQ(HitBelow(10, 0), "Body/Arm");
    body->transform()->set_localScale({1, 1, 1});
    PhysicsScene::Steps(1);
    EXPECT_EQ(HitBelow(5, 0), "Body/Arm");

    // without the Rigidbody the arm is static; with a new one it joins again
    Object::DestroyImmediate(rb);
    EXPECT_EQ(HitBelow(5, 0), "Arm/Arm");
    body->AddComponent<Rigidbody>()->set_isKinematic(true);
    EXPECT_EQ(HitBelow(5, 0), "Body/Arm");

    // an object below with a Rigidbody of its own is its own body, and so are its children
    GameObject* hand = Child("Hand", arm, {0, 0, 2});
    hand->AddComponent<Rigidbody>()->set_isKinematic(true);
    GameObject* finger = Child("Finger", hand, {0, 0, 2});
    Box(hand, {1, 1, 1});
    Box(finger, {1, 1, 1});
    EXPECT_EQ(HitBelow(5, 2), "Hand/Hand");
    EXPECT_EQ(HitBelow(5, 4), "Hand/Finger");
    // a child collider whose object gets a Rigidbody later leaves the compound for its own body
    GameObject* thumb = Child("Thumb", arm, {0, 0, -2});
    Box(thumb, {1, 1, 1});
    EXPECT_EQ(HitBelow(5, -2), "Body/Thumb");
    thumb->AddComponent<Rigidbody>()->set_isKinematic(true);
    EXPECT_EQ(HitBelow(5, -2), "Thumb/Thumb");
    EXPECT_EQ(HitBelow(5, 0), "Body/Arm");

    // with no Rigidbody above, a parent's and a child's colliders stay two static bodies
    GameObject* shelf = PhysicsScene::StaticBox("Shelf", {-8, 0, 0}, {1, 1, 1});
    Box(Child("Book", shelf, {0, 0, 3}), {1, 1, 1});
    EXPECT_EQ(HitBelow(-8, 0), "Shelf/Shelf");
    EXPECT_EQ(HitBelow(-8, 3), "Book/Book");
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 5);  // Body, Hand, Thumb, Shelf, Book

    // a static object moved under a body joins it
    shelf->transform()->SetParent(body->transform());
    EXPECT_EQ(HitBelow(-8, 0), "Body/Shelf");
    EXPECT_EQ(HitBelow(-8, 3), "Body/Book");
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 3);

    Object::DestroyImmediate(body);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 0);
    EXPECT_EQ(HitBelow(5, 0), "-");
}

TEST(CompoundColliders, AFileTreeLoadsAsOneBodyWhateverTheComponentOrder) {
    Engine eng;
    Json nodes = Json::parse(R"([
      {"name": "Cart", "position": [0, 2, 0], "components": [
        {"type": "BoxCollider", "size": [2, 0.5, 1]},
        {"type": "Rigidbody", "isKinematic": true}],
       "children": [
         {"name": "Axle", "position": [0, -0.5, 0], "children": [
           {"name": "Wheel", "position": [1, 0, 0], "components": [
             {"type": "SphereCollider", "radius": 0.4}]}]}]}
    ])");
    auto roots = SceneLoader::Build(nodes, "inline.scene", nullptr, true);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
    auto* rb = roots[0]->GetComponent<Rigidbody>();
    GameObject* wheel = roots[0]->transform()->Find("Axle")->Find("Wheel")->gameObject();
    EXPECT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(HitBelow(0.5f, 0), "Cart/Cart");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, -5, 0}, Vector3::up(), hit));  // from below: the wheel
    EXPECT_EQ(hit.collider, wheel->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.point.y, 1.1f, 0.02f);
}

}  // namespace
}  // namespace engine
