/*
 * Drives a UserController with a scripted pointer and reads the resulting heading from the
 * Character. Input flows from the pointer to the Joystick during a frame's update, and the
 * controller passes the stick's direction on in a following physics step, so the tests step past
 * the last pointer event before they look. Enabling the controller shows the stick and sets a
 * heading of +z, and disabling it hides the stick and clears the heading.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "game/Character.h"
#include "game/GameComponents.h"
#include "game/Joystick.h"
#include "game/UserController.h"

using namespace arena;
using namespace engine;

namespace {

// The order of the two roots matters, as the rig picks them by index: Canvas is 0 and User is 1.
// The controller starts disabled so that each test chooses the moment of enabling.
const char* kRig = R"([
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [
     {"name": "Stick", "components": [{"type": "RectTransform"},
        {"type": "Joystick", "center": "Canvas/Stick/Center", "knob": "Canvas/Stick/Knob", "range": 0.5}],
      "children": [
        {"name": "Center", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}]},
        {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}]}]}]},
  {"name": "User", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "Character"},
                                  {"type": "UserController", "enabled": false, "Joystick": "Canvas/Stick"}]}
])";

struct ControllerRig {
    engine::Engine engine;
    Character* character;
    UserController* controller;
    Joystick* stick;
    engine::ScriptedPointer* pointer;

    ControllerRig() {
        RegisterGameComponents();
        auto roots = engine::SceneLoader::Build(engine::Json::parse(kRig), "controller rig", nullptr, true);
        // The disabled controller has already hidden the stick's object, so the search has to
        // include inactive objects.
        stick = roots[0]->GetComponentInChildren<Joystick>(true);
        character = roots[1]->GetComponent<Character>();
        controller = roots[1]->GetComponent<UserController>();
        // The input system takes ownership of the source. This raw pointer is for scripting events
        // and stays valid only while that source is installed.
        pointer = static_cast<engine::ScriptedPointer*>(
            engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>()));
    }
};

}  // namespace

TEST(UserControl, EnablingSetsOffAlongPlusZEvenWithAStaleDirection) {
    ControllerRig rig;
    EXPECT_FALSE(rig.stick->gameObject()->activeSelf()) << "a controller that starts off left its stick up";
    rig.stick->direction = Vector2(1, 0);  // left over from an earlier drag
    rig.controller->set_enabled(true);
    EXPECT_EQ(rig.character->MoveDirection, Vector3(0, 0, 1));
    // With the stick at zero the heading must hold, so a centred stick does not stop the
    // character.
    rig.stick->direction = Vector2::zero();
    rig.engine.Step(3);
    EXPECT_EQ(rig.character->MoveDirection, Vector3(0, 0, 1));
    rig.pointer->Down(4, 300, 300).Move(5, 300, 250);
    // the stick reads the pointer in frame 5's update; the next physics step applies it
    rig.engine.Step(2);
    EXPECT_EQ(rig.character->MoveDirection, Vector3(0, 0, 1));
    rig.engine.Step(2);
    EXPECT_EQ(rig.character->MoveDirection, Vector3(0, 0, -1)) << "screen down maps to world -z";
}

TEST(UserControl, LiftingTheFingerKeepsTheLastHeadingAndDisablingStops) {
    ControllerRig rig;
    rig.controller->set_enabled(true);
    // The drag covers 40 pixels on both axes, a length of about 56.57, so each component of the
    // unit heading is 40 / 56.57 = 0.7071.
    rig.pointer->Down(1, 300, 300).Move(2, 340, 340).Up(3, 340, 340);
    rig.engine.Step(6);
    const float d = 0.70710677f;
    EXPECT_NEAR(rig.character->MoveDirection.x, d, 1e-4f);
    EXPECT_NEAR(rig.character->MoveDirection.z, d, 1e-4f);
    EXPECT_EQ(rig.character->MoveDirection.y, 0.0f);
    rig.controller->set_enabled(false);
    EXPECT_EQ(rig.character->MoveDirection, Vector3::zero());
    EXPECT_FALSE(rig.stick->gameObject()->activeSelf()) << "the stick stayed on screen without a controller";
    rig.controller->set_enabled(true);
    EXPECT_TRUE(rig.stick->gameObject()->activeSelf());
}
