#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using test::PhysicsScene;

/// Logs contact begins as "receiver<-other" and trigger begins as "receiver<~other".
class BeginRecorder : public Behaviour {
public:
    std::vector<std::string>* lines = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        lines->push_back(gameObject()->name() + "<-" + c.gameObject->name());
    }
    void OnTriggerEnter(Collider& other) override {
        lines->push_back(gameObject()->name() + "<~" + other.gameObject()->name());
    }
};

void Record(GameObject* go, std::vector<std::string>& lines) {
    go->AddComponent<BeginRecorder>()->lines = &lines;
}

TEST(Triggers, EnterIsToldOncePerOverlapToBothSidesAndStopsNothing) {
    Engine eng;
    std::vector<std::string> lines;
    GameObject* floor = PhysicsScene::Floor();
    // a trigger sunk into the floor: two statics, which never tell each other anything
    GameObject* zone = PhysicsScene::StaticBox("Zone", {0, 0.25f, 0}, {4, 1.5f, 4});
    zone->GetComponent<BoxCollider>()->set_isTrigger(true);
    Rigidbody* box = PhysicsScene::DynamicBox("Box", {0, 6, 0}, {1, 1, 1});
    for (GameObject* go : {floor, zone, box->gameObject()}) Record(go, lines);

    PhysicsScene::Steps(200);  // through the trigger's top, comes to rest inside it on the floor
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone<~Box", "Box<~Zone", "Floor<-Box", "Box<-Floor"}));
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);

    lines.clear();
    box->transform()->set_position({0, 6, 0});
    box->set_velocity(Vector3::zero());
    PhysicsScene::Steps(200);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone<~Box", "Box<~Zone", "Floor<-Box", "Box<-Floor"}));

    // a kinematic body carried into the trigger by its transform counts too
    lines.clear();
    Rigidbody* carried = PhysicsScene::DynamicBox("Carried", {8, 3, 0}, {1, 1, 1});
    carried->set_isKinematic(true);
    Record(carried->gameObject(), lines);
    PhysicsScene::Steps(2);
    EXPECT_TRUE(lines.empty());
    carried->transform()->set_position({1.4f, 0.5f, 0});
    PhysicsScene::Steps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone<~Carried", "Carried<~Zone"}));
}

}  // namespace
}  // namespace engine
