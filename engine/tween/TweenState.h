#pragma once

// Engine-private: the record behind a Tween handle, shared by the handle and the manager.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

// Unclamped, so overshooting eases overshoot the value too.
inline float TweenLerp(float a, float b, float k) {
    return a + (b - a) * k;
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float k) {
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float k) {
    return Vector3::LerpUnclamped(a, b, k);
}
inline Color TweenLerp(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

class TweenManager;

/// The animated value of one tween: reads its start, writes interpolated values and the end.
class TweenValue {
public:
    virtual ~TweenValue() = default;
    /// Reads the start value from the getter (when the tween starts, after its delay).
    virtual void Capture() = 0;
    /// Writes start + (end - start) * progress; progress may leave 0..1 for overshooting eases.
    virtual void Apply(float progress) = 0;
    /// Writes the end value exactly.
    virtual void ApplyEnd() = 0;
};

template <class T>
class FunctionTweenValue final : public TweenValue {
public:
    FunctionTweenValue(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end) {}
    void Capture() override { start_ = getter_(); }
    void Apply(float progress) override { setter_(TweenLerp(start_, end_, progress)); }
    void ApplyEnd() override { setter_(end_); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_;
    T end_;
};

struct TweenState {
    TweenManager* manager = nullptr;
    uint32_t generation = 0;
    bool alive = false;
    bool started = false;  // delay over, start value read
    bool paused = false;
    bool unscaled = false;
    uint64_t createdFrame = 0;
    double elapsed = 0.0;  // time advanced so far, the delay included
    float delaySeconds = 0.0f;
    float durationSeconds = 0.0f;
    Ease ease = Ease::OutQuad;
    bool hasTarget = false;
    Handle<Object> target;
    Handle<Object> targetObject;  // the target's GameObject when the target is a component
    std::function<void()> onComplete;
    std::unique_ptr<TweenValue> value;
};

}  // namespace engine

namespace engine {

/// Sets (or, with null, clears) the tween's target and the target's GameObject.
void AssignTweenTarget(TweenState& state, Object* target);

}  // namespace engine
