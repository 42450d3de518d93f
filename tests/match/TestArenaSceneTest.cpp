/*
 * Plays the TestArena scene with a scripted drag and checks that the joystick steers the user onto
 * a loose part. The arena settles first, then the controller is enabled and a drag is queued for
 * the frames that follow.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/Character.h"
#include "game/GameComponents.h"
#include "game/UserController.h"

using namespace arena;
using namespace engine;

namespace {

// Searches root objects only and returns the first with that name, or null.
engine::GameObject* Root(const std::string& name) {
    for (auto* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == name) return root;
    return nullptr;
}

}  // namespace

// The shipped test arena played by a scripted finger: the user is steered onto a loose part.
TEST(TestArenaScene, AScriptedDragSteersTheUserOntoAPart) {
    engine::Engine engine;
    RegisterGameComponents();
    engine::Random::InitState(3);
    ASSERT_TRUE(engine.scenes().LoadNow("TestArena"));
    engine::GameObject* user = Root("UserCharacter");
    ASSERT_NE(user, nullptr);
    auto* character = user->GetComponent<Character>();
    auto* controller = user->GetComponent<UserController>();
    ASSERT_TRUE(controller->Joystick) << "the scene wires the user's controller to its joystick";
    auto* pointer = static_cast<engine::ScriptedPointer*>(
        engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>()));

    // The drag below is scripted for frames 21 to 24, so it begins after these 20 steps.
    engine.Step(20);  // everything settles on the floor
    controller->set_enabled(true);
    EXPECT_EQ(character->MoveDirection, Vector3(0, 0, 1));
    // Part4 lies at (5, -4) on the floor, the user stands at (0, -5): head along (5, 1)
    pointer->Down(21, 640, 360).Move(22, 690, 370).Up(24, 690, 370);
    engine::Vector3 start = user->transform()->position();
    // Stops at the first pick-up, or after 120 frames if the part is missed.
    for (int i = 0; i < 120 && character->Power() == 0; ++i) engine.Step();
    EXPECT_EQ(character->Power(), 1);
    EXPECT_GT(user->transform()->position().x, start.x + 3.0f);
    EXPECT_GT(character->MoveDirection.x, 0.9f) << "the heading stays after the finger is lifted";
}
