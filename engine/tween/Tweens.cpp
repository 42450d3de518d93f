/*
 * Forwards static calls to the TweenManager of the current World and keeps no state of its own.
 * The object factories build a getter and a setter around a raw pointer and pass the same object
 * as target; like the To overloads they go through Start, which wraps both functions and the end
 * value for Create. Settings and creation reach the manager through manager(), while killing and
 * querying look it up without creating it and answer zero or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/object/World.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenState.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// Callers name T explicitly because it cannot be deduced from a lambda through std::function.
template <class T>
Tween Start(std::function<T()> getter, std::function<void(T)> setter, T endValue,
            float durationSeconds, Object* target) {
    // An empty std::function would otherwise throw only when the tween first calls it, far from
    // the faulty call.
    if (!getter || !setter) throw std::invalid_argument("Tweens::To needs a getter and a setter");
    // The start value is a placeholder equal to endValue until Capture runs. With end 10 and a
    // getter answering 4 at that moment, progress 0.5 writes 7 and an overshooting 1.1 writes
    // 10.6.
    auto value =
        std::make_unique<FunctionTweenValue<T>>(std::move(getter), std::move(setter), endValue);
    return Tweens::manager().Create(std::move(value), durationSeconds, target);
}

// Runs before the lambdas are built, since they dereference the pointer unchecked and a null
// target would pass for a tween without one.
void Require(const Object* object, const char* factory) {
    if (!object) throw std::invalid_argument(std::string("Tweens::") + factory + " needs a target");
}

}  // namespace

TweenManager& Tweens::manager() {
    return World::Current().Service<TweenManager>();
}

// Leaves defaultEase as it was, unlike the overload below, which replaces the whole settings
// object.
void Tweens::Init(bool recycle, bool safeMode, TweenLogLevel logLevel) {
    TweenSettings& s = manager().settings();
    s.recycle = recycle;
    s.safeMode = safeMode;
    s.logLevel = logLevel;
}

void Tweens::Init(const TweenSettings& settings) {
    manager().settings() = settings;
}

// Refers to the live settings, so later changes show through a kept reference.
const TweenSettings& Tweens::settings() {
    return manager().settings();
}

void Tweens::SetDefaultEase(Ease ease) {
    manager().settings().defaultEase = ease;
}

// No target is passed, so nothing here ties the tween to an object's lifetime: whatever the two
// functions capture must outlive it.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float durationSeconds) {
    return Start<float>(std::move(getter), std::move(setter), endValue, durationSeconds, nullptr);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                 Vector2 endValue, float durationSeconds) {
    return Start<Vector2>(std::move(getter), std::move(setter), endValue, durationSeconds, nullptr);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                 Vector3 endValue, float durationSeconds) {
    return Start<Vector3>(std::move(getter), std::move(setter), endValue, durationSeconds, nullptr);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float durationSeconds) {
    return Start<Color>(std::move(getter), std::move(setter), endValue, durationSeconds, nullptr);
}

// The raw pointers captured below are only used while the target handle reads as alive: the
// manager checks the target before every read and write.

Tween Tweens::LocalMove(Transform* transform, Vector3 endValue, float durationSeconds) {
    Require(transform, "LocalMove");
    return Start<Vector3>([transform] { return transform->localPosition(); },
                          [transform](Vector3 v) { transform->set_localPosition(v); }, endValue,
                          durationSeconds, transform);
}

// Start and end are world positions, so a parent that moves meanwhile does not shift the end
// point, as it would with LocalMove.
Tween Tweens::Move(Transform* transform, Vector3 endValue, float durationSeconds) {
    Require(transform, "Move");
    return Start<Vector3>([transform] { return transform->position(); },
                          [transform](Vector3 v) { transform->set_position(v); }, endValue,
                          durationSeconds, transform);
}

Tween Tweens::Scale(Transform* transform, Vector3 endValue, float durationSeconds) {
    Require(transform, "Scale");
    return Start<Vector3>([transform] { return transform->localScale(); },
                          [transform](Vector3 v) { transform->set_localScale(v); }, endValue,
                          durationSeconds, transform);
}

// Alpha is not clamped here: fading from 0 to 1 with an ease that reaches 1.1 passes 1.1 to
// set_alpha.
Tween Tweens::Fade(CanvasGroup* group, float alpha, float durationSeconds) {
    Require(group, "Fade");
    return Start<float>([group] { return group->alpha(); },
                        [group](float a) { group->set_alpha(a); }, alpha, durationSeconds, group);
}

int Tweens::Kill(Object* target, bool complete) {
    // no manager yet means no tweens; do not create one just to find that out
    World* world = World::CurrentOrNull();
    TweenManager* m = world ? world->FindService<TweenManager>() : nullptr;
    return m ? m->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    World* world = World::CurrentOrNull();
    TweenManager* m = world ? world->FindService<TweenManager>() : nullptr;
    return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(Object* target) {
    World* world = World::CurrentOrNull();
    TweenManager* m = world ? world->FindService<TweenManager>() : nullptr;
    return m && m->IsTweening(target);
}

int Tweens::activeCount() {
    World* world = World::CurrentOrNull();
    TweenManager* m = world ? world->FindService<TweenManager>() : nullptr;
    return m ? m->activeCount() : 0;
}

}  // namespace engine
