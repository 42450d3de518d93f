/*
 * Drives a Joystick with scripted pointer events and checks its direction, base and knob after
 * chosen frames. The tests give the global InputSystem a ScriptedPointer, queue Down, Move and Up
 * events by frame number, then call Step to play those frames out. Events are queued before the
 * step that reaches their frame, and frames count from 1 for each new engine. Positions are in
 * screen pixels, so a pointer coordinate can be compared directly with where the base or the knob
 * ended up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/Joystick.h"
#include "support/LogCapture.h"

using namespace arena;
using namespace engine;

namespace {

// A screen canvas at scale 1 with a base 200 px wide and range 0.5: the knob reaches 100 px.
const char* kStick = R"([
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "constantScaleFactor": SCALE}],
   "children": [
     {"name": "Stick", "components": [{"type": "RectTransform"},
        {"type": "Joystick", "center": "Canvas/Stick/Center", "knob": "Canvas/Stick/Knob", "range": 0.5,
         "fixedJoystick": FIXED}],
      "children": [
        {"name": "Center", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}]},
        {"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}]}]}]}
])";

/// One engine with a stick and a scripted pointer.
struct StickRig {
    // Declared first, so the engine exists before the constructor body builds the scene and
    // installs the pointer.
    engine::Engine engine;
    Joystick* stick = nullptr;
    engine::ScriptedPointer* pointer = nullptr;

    explicit StickRig(bool fixed, float scale = 1.0f) {
        RegisterGameComponents();
        // Works on a copy, because the scene text is a template shared by the tests; FIXED and
        // SCALE each occur once in it and are swapped for JSON values before parsing.
        std::string text = kStick;
        text.replace(text.find("FIXED"), 5, fixed ? "true" : "false");
        text.replace(text.find("SCALE"), 5, std::to_string(scale));
        auto roots = engine::SceneLoader::Build(engine::Json::parse(text), "stick", nullptr, true);
        stick = roots.front()->GetComponentInChildren<Joystick>();
        // The InputSystem takes ownership of the source. The rig keeps a raw pointer to queue
        // events with, so it must not delete it.
        pointer = static_cast<engine::ScriptedPointer*>(
            engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>()));
    }
    Vector3 center() const { return stick->center->transform()->position(); }
    Vector3 knob() const { return stick->knob->transform()->position(); }
};

// Compares x and y to within a thousandth of a pixel; z is not compared.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST(JoystickInput, TapWithoutMovingGivesNoDirection) {
    StickRig rig(false);
    // Frame 1 is idle, the finger is down from frame 2, lifts in frame 4, and frames 5 and 6 run
    // with no touch, so the loop covers the state before, during and after the tap.
    rig.pointer->Down(2, 300, 300).Up(4, 300, 300);
    for (int i = 0; i < 6; ++i) {
        rig.engine.Step();
        EXPECT_EQ(rig.stick->direction, Vector2::zero()) << "frame " << i + 1;
    }
    ExpectNear(rig.center(), {300, 300, 0});
}

TEST(JoystickInput, DragCasesTable) {
    // The press is at (300, 300) in each case; `to` is where the finger goes in frame 2, and the
    // last three fields are the values expected at the end of that frame.
    struct Case {
        const char* name;
        bool fixed;
        float scale;
        Vector2 to;
        Vector2 direction;
        Vector3 center;
        Vector3 knob;
    };
    const float d = 0.70710677f;
    // First row: the finger moves 200 px and the reach is 100, so the knob stops at 300 + 100 =
    // 400 and the base moves by the other 100 to 400. Last row: scale 2 gives a reach of 200, so a
    // 300 px drag puts the knob at 500 and the base at 400.
    const Case cases[] = {
        // 100 px beyond the reach: the knob stops at the rim and the base trails by the overshoot
        {"trailing base", false, 1, {500, 300}, {1, 0}, {400, 300, 0}, {400, 300, 0}},
        {"fixed base", true, 1, {500, 300}, {1, 0}, {300, 300, 0}, {400, 300, 0}},
        {"inside the reach", false, 1, {300, 350}, {0, 1}, {300, 300, 0}, {300, 350, 0}},
        {"left", false, 1, {250, 300}, {-1, 0}, {300, 300, 0}, {250, 300, 0}},
        {"diagonal beyond the reach, fixed", true, 1, {400, 400}, {d, d}, {300, 300, 0}, {300 + 100 * d, 300 + 100 * d, 0}},
        // a canvas drawn at twice the size doubles the reach in screen pixels
        {"scaled canvas, inside the doubled reach", false, 2, {450, 300}, {1, 0}, {300, 300, 0}, {450, 300, 0}},
        {"scaled canvas, beyond the doubled reach", false, 2, {600, 300}, {1, 0}, {400, 300, 0}, {500, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickRig rig(c.fixed, c.scale);
        rig.pointer->Down(1, 300, 300).Move(2, c.to.x, c.to.y);
        // Stops right on the frame of the move. One more frame would let a trailing base change
        // the knob's position again.
        rig.engine.Step(2);
        EXPECT_NEAR(rig.stick->direction.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(rig.stick->direction.y, c.direction.y, 1e-4f);
        EXPECT_NEAR(rig.stick->direction.magnitude(), 1.0f, 1e-4f) << "any displacement gives a unit direction";
        ExpectNear(rig.center(), c.center);
        ExpectNear(rig.knob(), c.knob);
    }
}

TEST(JoystickInput, TheTrailingBaseBringsTheKnobUnderTheFingerNextFrame) {
    StickRig rig(false);
    rig.pointer->Down(1, 300, 300).Move(2, 500, 300);
    // In frame 2 base and knob both end at 400. In frame 3 the finger is 100 px from the moved
    // base, exactly the reach, so the knob gets to 500 and the base has no overshoot left to
    // follow.
    rig.engine.Step(3);  // frame 3: the finger stays at 500
    ExpectNear(rig.knob(), {500, 300, 0});
    ExpectNear(rig.center(), {400, 300, 0});
    EXPECT_EQ(rig.stick->direction, Vector2(1, 0));
}

TEST(JoystickInput, ReleaseClearsTheDirectionAndLeavesTheStick) {
    StickRig rig(false);
    rig.pointer->Down(1, 300, 300).Move(2, 340, 300).Up(3, 340, 300);
    rig.engine.Step(2);
    EXPECT_EQ(rig.stick->direction, Vector2(1, 0));
    // Frame 3 is the release: the direction drops to zero while the knob stays at 340 instead of
    // returning to the base.
    rig.engine.Step();
    EXPECT_EQ(rig.stick->direction, Vector2::zero());
    ExpectNear(rig.knob(), {340, 300, 0});
}

TEST(JoystickInput, NewTouchMovesTheWholeStickEvenWhenFixed) {
    StickRig rig(true);
    rig.pointer->Down(1, 300, 300).Move(2, 350, 300).Up(3, 350, 300).Down(5, 800, 100);
    // Ends on frame 5, the second press itself, before any movement could set a new direction.
    rig.engine.Step(5);
    ExpectNear(rig.center(), {800, 100, 0});
    ExpectNear(rig.knob(), {800, 100, 0});
    EXPECT_EQ(rig.stick->direction, Vector2::zero()) << "the press frame keeps the released value";
}

TEST(JoystickInput, OutsideACanvasItLogsAndYieldsNothing) {
    testsupport::LogCapture log;
    engine::Engine engine;
    RegisterGameComponents();
    auto* go = engine::GameObject::Create("Loose");
    auto* stick = go->AddComponent<Joystick>();
    // No center or knob is assigned either, so the component has to cope with a press and an 80 px
    // drag without them.
    engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>());
    static_cast<engine::ScriptedPointer*>(engine::InputSystem::Get().source())->Down(2, 10, 10).Move(3, 90, 10);
    engine.Step(3);
    EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas"));
    EXPECT_EQ(stick->direction, Vector2::zero());
}

TEST(JoystickInput, APressThatStartsOnAButtonLeavesTheStickAlone) {
    StickRig rig(false);
    // the stick's own images take the pointer too; only other elements keep it from starting
    for (auto* part : {rig.stick->center.get(), rig.stick->knob.get()})
        part->gameObject()->AddComponent<engine::Image>();
    engine::GameObject* hud = engine::GameObject::Create("Hud");
    // Puts the button on a canvas of its own, separate from the stick's, with an explicit sorting
    // order.
    hud->AddComponent<engine::Canvas>()->sortingOrder = 1;
    engine::GameObject* button = engine::GameObject::Create("Button", hud->transform());
    button->AddComponent<engine::RectTransform>()->sizeDelta = Vector2(100, 100);
    button->transform()->set_position(Vector3(900, 600, 0));
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();

    const Vector3 before = rig.center();
    // The finger slides 100 px while held, which would give a direction if the stick had accepted
    // the press.
    rig.pointer->Down(1, 900, 600).Move(2, 1000, 600).Up(3, 1000, 600);
    rig.engine.Step(3);
    EXPECT_EQ(rig.stick->direction, Vector2::zero());
    ExpectNear(rig.center(), before);

    // the next press, on the stick's own base, steers again
    rig.pointer->Down(4, before.x, before.y).Move(5, before.x + 50, before.y);
    // Plays frames 4 and 5. The 50 px drag is inside the reach, so the direction is plain right.
    rig.engine.Step(2);
    EXPECT_EQ(rig.stick->direction, Vector2(1, 0));
}
