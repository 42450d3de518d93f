/*
 * Checks the kinetic energy of a rigid body, with its own velocity or with one passed in.
 */
#include <gtest/gtest.h>

#include "core/PhysicsUtils.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"

using namespace arena;

TEST(PhysicsUtils, KineticEnergyIsHalfMassTimesSquaredSpeed) {
    engine::Engine eng;
    auto* body = engine::GameObject::Create("Body")->AddComponent<engine::Rigidbody>();
    body->set_mass(2.0f);
    body->set_useGravity(false);
    body->set_velocity({3, 4, 0});
    // Half of 2 times (9 + 16) gives 25.
    EXPECT_FLOAT_EQ(PhysicsUtils::KineticEnergy(*body), 25.0f);
    // The passed velocity replaces the body's: half of 2 times (1 + 4 + 4) gives 9.
    EXPECT_FLOAT_EQ(PhysicsUtils::KineticEnergy(*body, {1, 2, -2}), 9.0f);
    EXPECT_FLOAT_EQ(PhysicsUtils::KineticEnergy(*body, {0, 0, 0}), 0.0f);
}
