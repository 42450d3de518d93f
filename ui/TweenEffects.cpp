/*
 * Builds the two scale tweens the same way: TransformOf resolves the target, the start scale is
 * set at once if asked for, and Finish attaches the callback.
 */
#include "ui/TweenEffects.h"

#include <stdexcept>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweens.h"

namespace arena {

using namespace engine;

namespace {

Transform* TransformOf(GameObject* object, const char* caller) {
    if (!object)
        throw std::invalid_argument(std::string("TweenEffects::") + caller + ": no object");
    return object->transform();
}

Tween Finish(Tween tween, std::function<void()> onComplete) {
    // An empty callback is not attached; the tween is returned as it came.
    return onComplete ? tween.OnComplete(std::move(onComplete)) : tween;
}

}  // namespace

Tween TweenEffects::ScaleUp(GameObject* object, bool fromCurrentScale,
                            std::function<void()> onComplete) {
    Transform* t = TransformOf(object, "ScaleUp");
    // Read before the reset below, since this is the tween's end value: an object at (2, 2, 2)
    // drops to zero and grows back to (2, 2, 2).
    const Vector3 scale = t->localScale();
    if (!fromCurrentScale) t->set_localScale(Vector3::zero());
    return Finish(Tweens::Scale(t, scale, TIME), std::move(onComplete));
}

Tween TweenEffects::ScaleDown(GameObject* object, bool fromCurrentScale,
                              std::function<void()> onComplete) {
    Transform* t = TransformOf(object, "ScaleDown");
    // Ignores the present scale: an object at (2, 2, 2) jumps to (1, 1, 1) before it shrinks.
    if (!fromCurrentScale) t->set_localScale(Vector3::one());
    return Finish(Tweens::Scale(t, Vector3::zero(), TIME), std::move(onComplete));
}

}  // namespace arena
