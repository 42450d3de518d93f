#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Handle.h"

namespace engine {
class GameObject;
class ScriptedPointer;
}  // namespace engine

namespace arena {

class Character;

/// How well the autopilot plays. Each is a small fixed policy over the pointer; none draws from
/// the shared random generator, so a match repeats exactly for a seed whichever plays it.
///  - Average: the policy described below.
///  - Novice: looks every NOVICE_DECIDE_FRAMES only, notices a stronger character only when it
///    is NOVICE_DANGER_DISTANCE away, goes only for what is close and wanders off its heading
///    (a slow sway of up to NOVICE_SWAY_DEGREES either way).
///  - Expert: looks every EXPERT_DECIDE_FRAMES; chases the weaker character it can reach first,
///    aiming at the point where its own path meets the fleeing one's (held inside the arena, so
///    a rival running for a wall is cut off there), leaves alone prey and parts that a stronger
///    character is near, and runs from a stronger one earlier (EXPERT_DANGER_DISTANCE). A weaker
///    rival that went out of sight is looked for where it was last seen (EXPERT_MEMORY_FRAMES at
///    most). When it has not moved 2 units in EXPERT_STUCK_FRAMES (wedged in a corner, say), it
///    heads for the middle of the arena for as long.
enum class PlayerSkill { Novice, Average, Expert };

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

    static constexpr int NOVICE_DECIDE_FRAMES = 20;
    static constexpr float NOVICE_DANGER_DISTANCE = 5.0f;
    static constexpr float NOVICE_SWAY_DEGREES = 35.0f;
    /// World units: the novice goes for a part or a weaker rival only this close.
    static constexpr float NOVICE_REACH = 14.0f;
    static constexpr int EXPERT_DECIDE_FRAMES = 3;
    static constexpr float EXPERT_DANGER_DISTANCE = 12.0f;
    /// World units: prey or a part this close to a stronger character is left alone.
    static constexpr float EXPERT_KEEP_CLEAR = 7.0f;
    static constexpr int EXPERT_MEMORY_FRAMES = 600;
    /// Frames in which the expert must have moved 2 units, else it heads for the middle as long.
    static constexpr int EXPERT_STUCK_FRAMES = 120;

    explicit Autopilot(engine::ScriptedPointer& pointer, PlayerSkill skill = PlayerSkill::Average)
        : pointer_(pointer), skill_(skill) {}

    /// Decides and pushes this frame's pointer input; call once before each frame.
    void Tick();

    /// Button presses made so far (each a press and its release).
    int buttonPresses() const { return buttonPresses_; }

private:
    enum class Gesture { None, ButtonDown, StickDown, StickHeld };

    bool PressScreenButton();
    void Steer(engine::GameObject* user);
    engine::Vector3 ChooseHeading(engine::GameObject* user);
    engine::Vector3 ChooseHeadingNovice(engine::GameObject* user);
    engine::Vector3 ChooseHeadingExpert(engine::GameObject* user);
    int DecideFrames() const;
    float TurnDegrees() const;
    bool FindFreeSpot(engine::GameObject* joystick, engine::Vector2& spot) const;
    void Lift();
    engine::Vector3 PatrolPoint() const;
    /// The patrol point scaled to `reach` of the half arena.
    engine::Vector3 PatrolPoint(float reach) const;

    engine::ScriptedPointer& pointer_;
    PlayerSkill skill_;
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
    struct Rival;
    /// The director's active bots the main camera shows, in its order, with their motion per
    /// frame since the last look (lastSeen_; zero when first seen). Every policy sees through this.
    std::vector<Rival> SeenRivals() const;
    /// Where each character was at the last look, by instance id, to aim ahead of a fleeing one.
    std::map<uint64_t, Sighting> lastSeen_;
    /// The expert's memory of weaker rivals that went out of sight: where each was last seen.
    std::map<uint64_t, Sighting> preyMemory_;
    engine::Vector3 stuckCheckAt_;
    uint64_t stuckCheckTick_ = 0;
    uint64_t unstickUntil_ = 0;
};

}  // namespace arena
