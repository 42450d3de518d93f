/*
 * Feeds scripted pointer events to a consumer that polls once per frame. Timeline calls insert
 * events in frame order, while live calls queue up until the next poll and remember their position
 * for a later lift. Polling drains both stores, due timeline events first.
 */
#include "engine/input/ScriptedPointer.h"

#include <algorithm>

namespace engine {

void ScriptedPointer::Add(uint64_t frame, PointerEvent::Type type, float x, float y) {
    Keyed keyed{frame, PointerEvent{type, Vector2(x, y), device_}};
    // after every event of the same or an earlier frame, so one frame keeps insertion order;
    // never before the delivered prefix
    auto pos =
        std::upper_bound(timeline_.begin() + static_cast<std::ptrdiff_t>(next_), timeline_.end(),
                         frame, [](uint64_t f, const Keyed& k) { return f < k.frame; });
    timeline_.insert(pos, keyed);
}

ScriptedPointer& ScriptedPointer::Down(uint64_t frame, float x, float y) {
    Add(frame, PointerEvent::Type::Down, x, y);
    return *this;
}

ScriptedPointer& ScriptedPointer::Move(uint64_t frame, float x, float y) {
    Add(frame, PointerEvent::Type::Move, x, y);
    return *this;
}

ScriptedPointer& ScriptedPointer::Up(uint64_t frame, float x, float y) {
    Add(frame, PointerEvent::Type::Up, x, y);
    return *this;
}

void ScriptedPointer::Push(PointerEvent::Type type, Vector2 position) {
    live_.push_back(PointerEvent{type, position, device_});
    last_ = position;
}

void ScriptedPointer::Press(float x, float y) {
    Push(PointerEvent::Type::Down, Vector2(x, y));
}

void ScriptedPointer::MoveTo(float x, float y) {
    Push(PointerEvent::Type::Move, Vector2(x, y));
}

void ScriptedPointer::Release() {
    Push(PointerEvent::Type::Up, last_);
}

void ScriptedPointer::Poll(uint64_t frame, std::vector<PointerEvent>& out) {
    // Everything keyed up to this frame goes out: with events at 2, 3 and 5, a first poll at 3
    // delivers two and leaves next_ at 2. Delivered entries stay in the vector.
    while (next_ < timeline_.size() && timeline_[next_].frame <= frame) {
        out.push_back(timeline_[next_].event);
        last_ = timeline_[next_].event.position;
        ++next_;
    }
    out.insert(out.end(), live_.begin(), live_.end());
    // Cleared so that a live event is handed out only once.
    live_.clear();
}

}  // namespace engine
