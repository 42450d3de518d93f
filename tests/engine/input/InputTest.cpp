/*
 * Checks how raw pointer events become mouse and touch state for a frame. Events enter through a
 * scripted source, keyed to a frame or pushed live, or go straight into the input system; an
 * engine step applies them, and the static Input queries are then read. The button changes at most
 * once per frame, so a release or second press that arrives too early waits for a later frame. An
 * Engine is constructed before the input system is used, except in the last test, which runs
 * without one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Type = PointerEvent::Type;
using Device = PointerEvent::Device;

struct Scripted {
    uint64_t frame;
    Type type;
    float x, y;
};

struct Expected {
    bool down, held, up;
    float x, y;
};

// frames[i] is what the queries must return after step i + 1. The list may run past the last
// event, so that the idle state after a release is checked too.
struct TimelineCase {
    const char* name;
    Device device;
    std::vector<Scripted> events;
    std::vector<Expected> frames;  // frames 1, 2, ...
};

// The input system takes ownership through the unique_ptr and the caller gets a borrowed pointer.
// The cast relies on SetSource returning the source it was just given.
ScriptedPointer* Install(Device device) {
    return static_cast<ScriptedPointer*>(
        InputSystem::Get().SetSource(std::make_unique<ScriptedPointer>(device)));
}

void Add(ScriptedPointer& p, const Scripted& e) {
    switch (e.type) {
        case Type::Down:
            p.Down(e.frame, e.x, e.y);
            break;
        case Type::Move:
            p.Move(e.frame, e.x, e.y);
            break;
        case Type::Up:
            p.Up(e.frame, e.x, e.y);
            break;
    }
}

void ExpectFrame(const Expected& want) {
    EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
    EXPECT_EQ(Input::GetMouseButton(0), want.held);
    EXPECT_EQ(Input::IsPointerHeld(), want.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
    // The whole numbers used in these tests are exact in a float, so positions are compared
    // without a tolerance.
    const Vector3 p = Input::mousePosition();
    EXPECT_EQ(p.x, want.x);
    EXPECT_EQ(p.y, want.y);
    EXPECT_EQ(p.z, 0.0f);
}

TEST(PointerInput, ScriptedTimelinesGiveDownHeldUpAndPositionPerFrame) {
    // Rows read down, held, up, x, y. Held is already set in the press frame and already clear in
    // the release frame. In the second-tap case frame 3 receives release, press and release: the
    // first shows in frame 3, the press at (2, 2) in frame 4 and the last release at (3, 3) in
    // frame 5, so a delayed event keeps its position with it.
    const std::vector<TimelineCase> cases = {
        {"tap over several frames",
         Device::Touch,
         {{2, Type::Down, 10, 20}, {4, Type::Up, 10, 20}},
         {{0, 0, 0, 0, 0},
          {1, 1, 0, 10, 20},
          {0, 1, 0, 10, 20},
          {0, 0, 1, 10, 20},
          {0, 0, 0, 10, 20}}},
        {"press and release within one frame are reported on consecutive frames",
         Device::Touch,
         {{2, Type::Down, 5, 5}, {2, Type::Up, 7, 7}},
         {{0, 0, 0, 0, 0}, {1, 1, 0, 5, 5}, {0, 0, 1, 7, 7}, {0, 0, 0, 7, 7}}},
        {"drag keeps the last position of each frame",
         Device::Touch,
         {{1, Type::Down, 0, 0},
          {2, Type::Move, 10, 0},
          {2, Type::Move, 20, 0},
          {3, Type::Move, 30, 5},
          {4, Type::Up, 31, 6}},
         {{1, 1, 0, 0, 0}, {0, 1, 0, 20, 0}, {0, 1, 0, 30, 5}, {0, 0, 1, 31, 6}}},
        {"a quick second tap queued behind a release comes a frame later",
         Device::Mouse,
         {{1, Type::Down, 1, 1}, {3, Type::Up, 1, 1}, {3, Type::Down, 2, 2}, {3, Type::Up, 3, 3}},
         {{1, 1, 0, 1, 1},
          {0, 1, 0, 1, 1},
          {0, 0, 1, 1, 1},
          {1, 1, 0, 2, 2},
          {0, 0, 1, 3, 3},
          {0, 0, 0, 3, 3}}},
        {"a hovering mouse moves the position without pressing",
         Device::Mouse,
         {{1, Type::Move, 3, 4}, {2, Type::Move, 6, 8}},
         {{0, 0, 0, 3, 4}, {0, 0, 0, 6, 8}, {0, 0, 0, 6, 8}}},
        {"a stray release and a repeated press change no button state",
         Device::Touch,
         {{1, Type::Up, 9, 9}, {2, Type::Down, 1, 1}, {3, Type::Down, 4, 4}, {4, Type::Up, 4, 4}},
         {{0, 0, 0, 9, 9}, {1, 1, 0, 1, 1}, {0, 1, 0, 4, 4}, {0, 0, 1, 4, 4}, {0, 0, 0, 4, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case restarts the frame count, so the scripted frame numbers can
        // begin at 1 again.
        Engine eng;
        ScriptedPointer* pointer = Install(c.device);
        for (const auto& e : c.events) Add(*pointer, e);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            eng.Step(1);
            // Built after the step, so the trace carries the number of the frame being checked.
            SCOPED_TRACE("frame " + std::to_string(Time::frameCount()));
            ExpectFrame(c.frames[i]);
        }
        // Nothing may be left in the queue, or a delayed event would have been missed by the
        // table.
        EXPECT_EQ(pointer->pendingCount(), 0u);
    }
}

TEST(PointerInput, LivePushesApplyAtTheNextInputPhaseWithoutLosingClicks) {
    Engine eng;
    ScriptedPointer* pointer = Install(Device::Touch);
    eng.Step(2);
    pointer->Press(100, 200);
    pointer->Release();  // between the same two frames
    eng.Step(1);
    ExpectFrame({1, 1, 0, 100, 200});
    // The release has no position of its own and is reported where the pointer last was.
    eng.Step(1);
    ExpectFrame({0, 0, 1, 100, 200});

    pointer->Press(1, 1);
    eng.Step(1);
    pointer->MoveTo(40, 30);
    eng.Step(1);
    ExpectFrame({0, 1, 0, 40, 30});
    pointer->Release();
    eng.Step(1);
    ExpectFrame({0, 0, 1, 40, 30});

    // a timeline event keyed to a frame already gone is delivered late, not dropped
    pointer->Down(1, 7, 7);
    // Seven frames have run by now, so the press keyed to frame 1 comes out in frame 8.
    eng.Step(1);
    ExpectFrame({1, 1, 0, 7, 7});
}

TEST(PointerInput, TouchesAreReportedAsTouchesAndMiceAreNot) {
    {
        Engine eng;
        // Nothing is scripted for frame 3, so the finger is down without moving and the touch
        // reads as Stationary.
        Install(Device::Touch)->Down(1, 10, 10).Move(2, 15, 10).Up(4, 15, 10);
        const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                     TouchPhase::Ended};
        for (TouchPhase phase : phases) {
            eng.Step(1);
            SCOPED_TRACE("frame " + std::to_string(Time::frameCount()));
            // The touch still counts in the frame it ends, so that its Ended phase can be read,
            // and is gone one frame later.
            ASSERT_EQ(Input::touchCount(), 1);
            Touch touch = Input::GetTouch(0);
            EXPECT_EQ(touch.phase, phase);
            EXPECT_EQ(touch.fingerId, 0);
            EXPECT_EQ(touch.position, Vector2(phase == TouchPhase::Began ? 10.0f : 15.0f, 10.0f));
            EXPECT_EQ(touch.deltaPosition.x, phase == TouchPhase::Moved ? 5.0f : 0.0f);
        }
        eng.Step(1);
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    }
    {
        Engine eng;
        Install(Device::Mouse)->Down(1, 10, 10);
        eng.Step(1);
        EXPECT_TRUE(Input::GetMouseButton(0));
        EXPECT_FALSE(Input::GetMouseButton(1));
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    }
}

TEST(PointerInput, PushedEventsWorkWithoutASourceAndReplacingTheSourceReleasesThePointer) {
    Engine eng;
    InputSystem::Get().PushEvent({Type::Down, Vector2(3, 4), Device::Mouse});
    eng.Step(1);
    ExpectFrame({1, 1, 0, 3, 4});

    // No Up event is sent. Installing a source while the button is down makes the next frame a
    // release at the last position, so the press does not stay held.
    Install(Device::Touch);
    eng.Step(1);
    ExpectFrame({0, 0, 1, 3, 4});
    eng.Step(1);
    ExpectFrame({0, 0, 0, 3, 4});
}

TEST(PointerInput, WithoutAnEngineThePointerIsIdle) {
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::IsPointerHeld());
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
}

}  // namespace
}  // namespace engine
