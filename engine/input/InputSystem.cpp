#include "engine/input/InputSystem.h"

#include "engine/object/World.h"
#include "engine/time/Time.h"

namespace engine {

InputSystem::InputSystem() {
    World::Current().AddHook(LoopPhase::Input, kHookOrder, [this] { Update(); });
}

InputSystem& InputSystem::Get() {
    return World::Current().Service<InputSystem>();
}

PointerSource* InputSystem::SetSource(std::unique_ptr<PointerSource> source) {
    source_ = std::move(source);
    // a release the old source would have sent is otherwise never seen and the pointer sticks
    if (held_) pushed_.push_back(PointerEvent{PointerEvent::Type::Up, position_, device_});
    return source_.get();
}

void InputSystem::PushEvent(const PointerEvent& event) {
    pushed_.push_back(event);
}

void InputSystem::Update() {
    pending_.insert(pending_.end(), pushed_.begin(), pushed_.end());
    pushed_.clear();
    if (source_) {
        scratch_.clear();
        source_->Poll(Time::frameCount(), scratch_);
        pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
    }

    Vector2 before = position_;
    down_ = false;
    up_ = false;
    while (!pending_.empty()) {
        const PointerEvent& e = pending_.front();
        if (e.type == PointerEvent::Type::Down && !held_) {
            // a second transition waits for the next frame, and so does everything after it
            if (up_) break;
            held_ = true;
            down_ = true;
            device_ = e.device;
            before = e.position;  // a new contact has not moved yet
        } else if (e.type == PointerEvent::Type::Up && held_) {
            if (down_) break;
            held_ = false;
            up_ = true;
        }
        // a press while held or a release while up only moves the pointer
        position_ = e.position;
        pending_.pop_front();
    }
    delta_ = Vector2(position_.x - before.x, position_.y - before.y);
}

}  // namespace engine
