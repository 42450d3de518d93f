#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/input/PointerEvent.h"
#include "engine/input/PointerSource.h"
#include "engine/math/Vector2.h"

namespace engine {

/// One engine's pointer state, rebuilt once per frame in the input phase (hook order
/// kHookOrder, so a window that pushes its events from an earlier input hook is read in the
/// same frame). Events come from the current source and from PushEvent, pushed ones first.
/// Each frame takes at most one press and one release transition, in that order of events: a
/// press and release within one frame are reported as down in that frame and up in the next, so
/// no click is lost. Reached through `InputSystem::Get()`; game code reads the Input facade.
class InputSystem {
public:
    static constexpr int kHookOrder = 100;

    InputSystem();
    static InputSystem& Get();

    /// Replaces the event source (null: none). A pointer held down is released in the next frame,
    /// as the new source cannot know about it. Returns the new source.
    PointerSource* SetSource(std::unique_ptr<PointerSource> source);
    PointerSource* source() const { return source_.get(); }
    /// Queues an event for the next input phase (the platform window's path).
    void PushEvent(const PointerEvent& event);

    bool downThisFrame() const { return down_; }
    bool held() const { return held_; }
    bool upThisFrame() const { return up_; }
    Vector2 position() const { return position_; }
    /// Position change since the previous frame, or since the press in the frame of a press.
    Vector2 deltaPosition() const { return delta_; }
    PointerEvent::Device device() const { return device_; }

    /// Runs the input phase of one frame; the hook calls it.
    void Update();

private:
    std::unique_ptr<PointerSource> source_;
    std::vector<PointerEvent> pushed_;
    std::deque<PointerEvent> pending_;  // events carried over to later frames
    std::vector<PointerEvent> scratch_;
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    Vector2 position_;
    Vector2 delta_;
    PointerEvent::Device device_ = PointerEvent::Device::Mouse;
};

}  // namespace engine
