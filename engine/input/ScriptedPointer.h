#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/PointerSource.h"

namespace engine {

/// A pointer driven by a script: a timeline of events keyed by frame number (Time::frameCount,
/// the first frame is 1), plus events pushed live that are applied at the next input phase.
/// Timeline events of one frame keep the order they were added in; an event keyed by a frame
/// that has already passed is delivered at the next poll rather than lost.
class ScriptedPointer final : public PointerSource {
public:
    explicit ScriptedPointer(PointerEvent::Device device = PointerEvent::Device::Touch)
        : device_(device) {}

    ScriptedPointer& Down(uint64_t frame, float x, float y);
    ScriptedPointer& Move(uint64_t frame, float x, float y);
    ScriptedPointer& Up(uint64_t frame, float x, float y);

    void Press(float x, float y);
    void MoveTo(float x, float y);
    /// Lifts the pointer where it last was (the last event pushed or delivered).
    void Release();

    /// Timeline events not delivered yet.
    size_t pendingCount() const { return timeline_.size() - next_; }

    void Poll(uint64_t frame, std::vector<PointerEvent>& out) override;

private:
    struct Keyed {
        uint64_t frame;
        PointerEvent event;
    };
    void Add(uint64_t frame, PointerEvent::Type type, float x, float y);
    void Push(PointerEvent::Type type, Vector2 position);

    PointerEvent::Device device_;
    std::vector<Keyed> timeline_;  // sorted by frame, stable
    size_t next_ = 0;
    std::vector<PointerEvent> live_;
    Vector2 last_;
};

}  // namespace engine
