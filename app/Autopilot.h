#pragma once

#include <cstdint>
#include <map>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Handle.h"

namespace engine {
class GameObject;
class ScriptedPointer;
}  // namespace engine

namespace arena {

class Character;

/// Plays the match screens and the user's character through the pointer alone, as a person at
/// the screen would: each frame, before the frame runs, it looks at what is shown and pushes at
/// most one pointer event into the scripted pointer.
///
/// Screens: once the topmost window has been up for SETTLE_FRAMES it presses that window's
/// "ContinueButton" (else its "CloseButton") at the centre of the button's screen rectangle and
/// releases there on the next frame; the event system's hit test decides what is pressed.
///
/// Play: while no screen with a button is up and the user's character stands in the arena, it
/// drags the joystick from a free spot of the screen (one no other interface element covers)
/// towards the wanted heading; screen right is world +x and screen up world +z, as the user's
/// controller reads the stick. A new heading that differs from the held one by more than
/// TURN_DEGREES is given by lifting and pressing again. The heading is chosen every
/// DECIDE_FRAMES from what the main camera frames without the rig's adjustments (walls, a
/// stack's top; CameraBrain::unadjustedView): away from a visible stronger character that
/// is close (equals pass each other unharmed), else after the nearest visible weaker character when it is nearer
/// than the nearest visible loose part or the user already carries parts, else to the nearest
/// visible loose part, else round four points of the arena in turn, looking for the rest. Near a wall the heading bends inwards.
class Autopilot {
public:
    static constexpr int SETTLE_FRAMES = 30;
    static constexpr int DECIDE_FRAMES = 6;
    static constexpr float TURN_DEGREES = 12.0f;
    /// Pixels between the press and the dragged pointer.
    static constexpr float DRAG_PIXELS = 40.0f;
    /// World units: a stronger character this close is fled from.
    static constexpr float DANGER_DISTANCE = 9.0f;

    explicit Autopilot(engine::ScriptedPointer& pointer) : pointer_(pointer) {}

    /// Decides and pushes this frame's pointer input; call once before each frame.
    void Tick();

    /// Button presses made so far (each a press and its release).
    int buttonPresses() const { return buttonPresses_; }

private:
    enum class Gesture { None, ButtonDown, StickDown, StickHeld };

    bool PressScreenButton();
    void Steer(engine::GameObject* user);
    engine::Vector3 ChooseHeading(engine::GameObject* user);
    bool FindFreeSpot(engine::GameObject* joystick, engine::Vector2& spot) const;
    void Lift();
    engine::Vector3 PatrolPoint() const;

    engine::ScriptedPointer& pointer_;
    Gesture gesture_ = Gesture::None;
    engine::Vector2 anchor_;
    engine::Vector3 heldHeading_;
    engine::Vector3 wantedHeading_;
    uint64_t ticks_ = 0;
    engine::Handle<engine::GameObject> seenWindow_;
    uint64_t seenSince_ = 0;
    int buttonPresses_ = 0;
    unsigned patrol_ = 0;
    struct Sighting {
        engine::Vector3 position;
        uint64_t tick = 0;
    };
    /// Where each character was at the last look, by instance id, to aim ahead of a fleeing one.
    std::map<uint64_t, Sighting> lastSeen_;
};

}  // namespace arena
