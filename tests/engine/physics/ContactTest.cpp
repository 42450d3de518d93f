#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using test::PhysicsScene;

struct ContactLog {
    struct Entry {
        std::string receiver;
        std::string other;
        Collision collision;
    };
    std::vector<Entry> entries;
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.receiver + "<-" + e.other);
        return out;
    }
};

/// Records every contact begin its object receives; an optional reaction runs inside the callback.
class ContactRecorder : public Behaviour {
public:
    ContactLog* log = nullptr;
    std::function<void(const Collision&)> reaction;

    void OnCollisionEnter(const Collision& c) override {
        if (log) log->entries.push_back({gameObject()->name(), c.gameObject->name(), c});
        if (reaction) reaction(c);
    }
};

ContactRecorder* Record(GameObject* go, ContactLog& log) {
    auto* r = go->AddComponent<ContactRecorder>();
    r->log = &log;
    return r;
}

TEST(Contacts, BeginIsToldOncePerTouchingEpisodeToBothSides) {
    Engine eng;
    ContactLog log;
    GameObject* floor = PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 2, 0}, {1, 1, 1});
    Record(floor, log);
    Record(box->gameObject(), log);

    PhysicsScene::Steps(200);  // lands, maybe bounces a little, rests
    ASSERT_EQ(log.Lines(), (std::vector<std::string>{"Floor<-Box", "Box<-Floor"}));
    const Collision& onFloor = log.entries[0].collision;
    EXPECT_EQ(onFloor.gameObject, box->gameObject());
    EXPECT_EQ(onFloor.rigidbody, box);
    EXPECT_EQ(onFloor.collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(onFloor.transform, box->transform());
    const Collision& onBox = log.entries[1].collision;
    EXPECT_EQ(onBox.gameObject, floor);
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_EQ(onBox.collider, floor->GetComponent<BoxCollider>());
    EXPECT_NEAR(onBox.contactPoint.y, 0.0f, 0.05f);
    // the floor comes up at the falling box: the other's velocity minus its own points up
    EXPECT_GT(onBox.relativeVelocity.y, 4.0f);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -onBox.relativeVelocity.y, 1e-4f);

    // lifted clear and dropped again: a new episode
    box->transform()->set_position({0, 2, 0});
    PhysicsScene::Steps(200);
    EXPECT_EQ(log.entries.size(), 4u);
}

TEST(Contacts, RestingBodiesDoNotFlickerInAndOut) {
    Engine eng;
    ContactLog log;
    GameObject* floor = PhysicsScene::Floor();
    Record(floor, log);
    // several shapes that settle differently on the floor, and a stack
    PhysicsScene::DynamicBox("A", {-3, 0.5f, 0}, {1, 1, 1});
    PhysicsScene::DynamicBox("B", {0, 0.5f, 0}, {1, 1, 1});
    PhysicsScene::DynamicBox("C", {0, 1.5f, 0}, {1, 1, 1});
    PhysicsScene::Character("D", {3, 0, 0});
    // and one that walks in a circle all the time, sliding over the floor
    Rigidbody* walker = PhysicsScene::Character("E", {-6, 0, -6});
    float dt = Time::fixedDeltaTime();
    for (int i = 0; i < 600; ++i) {
        float a = 0.05f * static_cast<float>(i);
        walker->MoveRotation(Quaternion::Euler(0, a * 57.29578f, 0));
        walker->MovePosition(walker->position() + Vector3(std::sin(a), 0, std::cos(a)) * 4.0f * dt);
        PhysicsScene::Steps(1);
    }
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Floor<-A", "Floor<-B", "Floor<-D", "Floor<-E"}));
}

TEST(Contacts, BeginsOfOneStepComeInInstanceIdOrder) {
    auto run = [] {
        Engine eng;
        ContactLog log;
        // ids rise in creation order: B1 < Floor < B2 < B3
        Rigidbody* b1 = PhysicsScene::DynamicBox("B1", {-4, 0.75f, 0}, {1, 1, 1});
        GameObject* floor = PhysicsScene::Floor();
        Rigidbody* b2 = PhysicsScene::DynamicBox("B2", {0, 0.75f, 0}, {1, 1, 1});
        Rigidbody* b3 = PhysicsScene::DynamicBox("B3", {4, 0.75f, 0}, {1, 1, 1});
        for (GameObject* go : {b3->gameObject(), floor, b1->gameObject(), b2->gameObject()})
            Record(go, log);
        PhysicsScene::Steps(30);
        return log.Lines();
    };
    std::vector<std::string> expected = {"B1<-Floor", "Floor<-B1", "Floor<-B2",
                                         "B2<-Floor", "Floor<-B3", "B3<-Floor"};
    EXPECT_EQ(run(), expected);
    EXPECT_EQ(run(), expected);
}

TEST(Contacts, CallbacksMayDestroyEitherPartyAndTheOthersStillRun) {
    Engine eng;
    ContactLog log;
    GameObject* floor = PhysicsScene::Floor();
    Rigidbody* doomed = PhysicsScene::DynamicBox("Doomed", {-3, 0.75f, 0}, {1, 1, 1});
    Rigidbody* keeper = PhysicsScene::DynamicBox("Keeper", {3, 0.75f, 0}, {1, 1, 1});
    // the floor hears of both boxes in one step; its first callback destroys the first box at once
    ContactRecorder* onFloor = Record(floor, log);
    onFloor->reaction = [](const Collision& c) {
        if (c.gameObject->name() == "Doomed") Object::DestroyImmediate(c.gameObject);
    };
    Record(doomed->gameObject(), log);
    Record(keeper->gameObject(), log);
    PhysicsScene::Steps(30);
    // the doomed box never hears of its contact; the keeper's pair is unaffected
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Floor<-Doomed", "Floor<-Keeper", "Keeper<-Floor"}));
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 2);
}

TEST(Contacts, ADeactivatedObjectHearsNothingMore) {
    Engine eng;
    ContactLog log;
    GameObject* floor = PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 0.75f, 0}, {1, 1, 1});
    Record(floor, log)->reaction = [](const Collision& c) { c.gameObject->SetActive(false); };
    Record(box->gameObject(), log);
    PhysicsScene::Steps(30);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Floor<-Box"}));
}

TEST(Contacts, KinematicSwitchInACallbackAppliesFromTheNextStep) {
    Engine eng;
    ContactLog log;
    PhysicsScene::Floor();
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 3, 0}, {1, 1, 1});
    Vector3 atContact;
    Record(box->gameObject(), log)->reaction = [&](const Collision&) {
        if (log.entries.size() > 1) return;
        box->set_isKinematic(true);
        atContact = box->position();
    };
    PhysicsScene::Steps(100);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(box->isKinematic());
    EXPECT_NEAR(box->position().y, atContact.y, 1e-5f);  // held where the contact began
    EXPECT_NEAR(box->transform()->position().y, atContact.y, 1e-5f);

    box->set_isKinematic(false);
    box->transform()->set_position({0, 3, 0});
    PhysicsScene::Steps(150);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log.entries.size(), 2u);
}

// The arena's pick-up: a character touches a loose part and, inside its own callback, takes it
// into its stack (physics off, out of every layer, parented); later it throws the part away.
TEST(Contacts, APartPickedUpInACallbackFollowsItsCarrierAndIsThrownBackIntoPlay) {
    Engine eng;
    ContactLog log;
    PhysicsScene::Floor();
    Rigidbody* character = PhysicsScene::Character("Character", {0, 0, 0});
    Rigidbody* part = PhysicsScene::DynamicBox("Part", {0, 0.25f, 2}, {0.5f, 0.5f, 0.5f}, 10);
    Record(part->gameObject(), log);
    int pickups = 0;
    Record(character->gameObject(), log)->reaction = [&](const Collision& c) {
        if (c.rigidbody != part || part->isKinematic()) return;
        ++pickups;
        part->set_isKinematic(true);
        part->set_detectCollisions(false);
        part->GetComponent<BoxCollider>()->set_enabled(false);
        part->gameObject()->set_layer(13);
        part->transform()->SetParent(character->transform());
        part->transform()->set_localPosition({0, 2, 0});
    };
    PhysicsScene::Steps(10);
    float dt = Time::fixedDeltaTime();
    for (int i = 0; i < 50; ++i) {
        character->MovePosition(character->position() + Vector3::forward() * 5.0f * dt);
        PhysicsScene::Steps(1);
    }
    EXPECT_EQ(pickups, 1);
    EXPECT_NEAR(character->position().z, 50 * 5.0f * dt, 0.1f);  // the part never blocked it
    EXPECT_NEAR(part->transform()->position().z, character->transform()->position().z, 1e-4f);
    EXPECT_NEAR(part->transform()->position().y, 2.0f, 1e-3f);
    std::vector<std::string> betweenThem;
    for (const auto& line : log.Lines())
        if (line.find("Floor") == std::string::npos) betweenThem.push_back(line);
    ASSERT_EQ(betweenThem, (std::vector<std::string>{"Character<-Part", "Part<-Character"}));

    // throw it back: loose again, on the part layer, beside its carrier, with a sideways impulse
    part->transform()->SetParent(nullptr);
    part->transform()->set_position(character->position() + Vector3(1.5f, 0.25f, 0.0f));
    part->set_isKinematic(false);
    part->set_detectCollisions(true);
    part->GetComponent<BoxCollider>()->set_enabled(true);
    part->gameObject()->set_layer(10);
    part->AddForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(part->velocity().x, 1.0f, 1e-5f);
    PhysicsScene::Steps(100);
    EXPECT_GT(part->transform()->position().x, 1.5f + 0.05f);  // friction stops it soon
    EXPECT_NEAR(part->transform()->position().y, 0.25f, 0.03f);
}

}  // namespace
}  // namespace engine
