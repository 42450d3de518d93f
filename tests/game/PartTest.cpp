/*
 * Checks layer masks and the two states of a part. Attaching switches off its physics and
 * collisions and moves its whole object tree to a layer of its own; detaching reverses that,
 * pushes the part sideways at random and resets the turn of its visual. The physics tests step the
 * engine after detaching so that the push and gravity show up in the velocity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "game/Layers.h"
#include "game/Part.h"
#include "game/ArenaRig.h"

using namespace arena;
using testsupport::ArenaRig;

namespace {

// Returns the layer shared by the whole tree, or -1 if any object differs. A mixed subtree gives
// -1, which does not match its parent's layer, so the mismatch travels up to the root.
int LayerBelowEverywhere(engine::GameObject* root) {
    int layer = root->layer();
    for (engine::Transform* child : root->transform()->children())
        if (LayerBelowEverywhere(child->gameObject()) != layer) return -1;
    return layer;
}

}  // namespace

TEST(Layers, MasksFromLayerLists) {
    EXPECT_EQ(Layers::onlyIncluding({9}), 512);
    EXPECT_EQ(Layers::onlyIncluding({10}), 1024);
    EXPECT_EQ(Layers::onlyIncluding({}), 0);
    EXPECT_EQ(Layers::onlyIncluding({9, 10}), 1536);
    // 41 modulo 32 is 9, hence the same mask as for layer 9.
    EXPECT_EQ(Layers::onlyIncluding({41}), 512) << "layer numbers wrap modulo 32";
    EXPECT_EQ(static_cast<unsigned>(Layers::everythingBut({13})), ~(1u << 13));
}

TEST(PartStates, AttachAndDeattachSwitchPhysicsAndLayersOverTheWholeTree) {
    ArenaRig rig;
    engine::GameObject* go = rig.AddPart({0, 0.5f, 0});
    auto* part = go->GetComponent<Part>();
    auto* body = go->GetComponent<engine::Rigidbody>();
    auto* collider = go->GetComponent<engine::Collider>();

    part->Attach();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->detectCollisions());
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(LayerBelowEverywhere(go), Layers::IGNORE_ALL);

    part->Deattach();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->detectCollisions());
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(LayerBelowEverywhere(go), Layers::PART);
}

TEST(PartStates, DeattachPushesSidewaysWithTwoDrawsXThenZ) {
    ArenaRig rig;
    engine::GameObject* go = rig.AddPart({0, 5, 0});
    auto* part = go->GetComponent<Part>();
    auto* body = go->GetComponent<engine::Rigidbody>();
    part->Attach();
    part->DeattachForce = 2.0f;

    // Draws the expected push first, then restores the seed so that detaching repeats the same two
    // draws, x before z.
    engine::Random::InitState(42);
    float x = engine::Random::Range(-2.0f, 2.0f);
    float z = engine::Random::Range(-2.0f, 2.0f);
    engine::Random::InitState(42);
    part->Deattach();
    rig.engine().Step(2);  // one physics step: the impulse, gravity and a little drag
    engine::Vector3 v = body->velocity();
    // The push is an impulse, so the speed is the drawn value divided by the mass; the tolerance
    // leaves room for drag.
    EXPECT_NEAR(v.x, x / body->mass(), 0.1f);
    EXPECT_NEAR(v.z, z / body->mass(), 0.1f);
    EXPECT_GT(std::abs(v.x) + std::abs(v.z), 0.0f);
    EXPECT_LT(v.y, 0.0f) << "only gravity acts vertically";
}

TEST(PartStates, ZeroForceJustDrops) {
    ArenaRig rig;
    engine::GameObject* go = rig.AddPart({0, 5, 0});
    auto* part = go->GetComponent<Part>();
    // A zero force makes the draw range empty, so no sideways push remains.
    part->DeattachForce = 0.0f;
    part->Attach();
    part->Deattach();
    rig.engine().Step(3);
    engine::Vector3 v = go->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST(PartStates, RotateTurnsOnlyTheVisualAboutItsOwnX) {
    ArenaRig rig;
    engine::GameObject* go = rig.AddPart({0, 0.5f, 0});
    auto* visual = go->GetComponentInChildren<engine::Renderer>()->transform();
    go->GetComponent<Part>()->Attach();
    engine::Vector3 before = go->transform()->position();
    // The turn goes to the renderer's transform, leaving the root's position and rotation as they
    // were.
    go->GetComponent<Part>()->Rotate(30);
    EXPECT_EQ(visual->localRotation(), engine::Quaternion::Euler(30, 0, 0));
    EXPECT_EQ(go->transform()->position(), before);
    EXPECT_EQ(go->transform()->rotation(), engine::Quaternion::identity());
    go->GetComponent<Part>()->Deattach();
    EXPECT_EQ(visual->localRotation(), engine::Quaternion::identity()) << "a loose part is drawn upright";
}
