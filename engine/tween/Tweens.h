#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLogLevel.h"
#include "engine/tween/TweenSettings.h"

namespace engine {

class CanvasGroup;
class Object;
class Transform;
class TweenManager;

/// Starting and stopping tweens of the running engine. Every factory returns a playing tween
/// with the default ease, no delay, on game time; the start value is read from the getter when
/// the tween starts (after its delay), and the end value is written exactly when it completes.
class Tweens {
public:
    /// Start-up settings: pooling of finished tweens, safe mode, log level (see TweenSettings).
    static void Init(bool recycle, bool safeMode, TweenLogLevel logLevel);
    static void Init(const TweenSettings& settings);
    static const TweenSettings& settings();
    /// Ease of tweens created from now on.
    static void SetDefaultEase(Ease ease);

    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float durationSeconds);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    Vector2 endValue, float durationSeconds);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 endValue, float durationSeconds);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
                    Color endValue, float durationSeconds);

    /// Moves the local position; the transform is the target (so its GameObject's Kill stops it).
    static Tween LocalMove(Transform* transform, Vector3 endValue, float durationSeconds);
    /// Moves the world position; the transform is the target.
    static Tween Move(Transform* transform, Vector3 endValue, float durationSeconds);
    /// Scales the local scale; the transform is the target.
    static Tween Scale(Transform* transform, Vector3 endValue, float durationSeconds);
    /// Fades the group's alpha; the group is the target.
    static Tween Fade(CanvasGroup* group, float alpha, float durationSeconds);

    /// Kills every live tween of `target`: tweens targeting it and, for a GameObject, tweens
    /// targeting one of its components; a Transform counts as its GameObject. Returns how many.
    static int Kill(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Object* target);
    /// Live tweens of the running engine.
    static int activeCount();

    static TweenManager& manager();
};

}  // namespace engine
