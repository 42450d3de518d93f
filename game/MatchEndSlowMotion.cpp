#include "game/MatchEndSlowMotion.h"

#include "core/GameManager.h"
#include "engine/scene/SceneManager.h"
#include "game/MatchMomentsSettings.h"
#include "game/SampleSceneManager.h"
#include "services/slowmotion/SlowMotionManager.h"

namespace arena {

using namespace engine;

void MatchEndSlowMotion::Awake() {
    Handle<MatchEndSlowMotion> self(this);
    // never removed (the scene manager may be gone first); the handle keeps a destroyed
    // component from being called
    SceneManager::sceneUnloaded().Subscribe([self](Scene*) {
        if (self) self->OnSceneUnloaded();
    });
}

void MatchEndSlowMotion::OnDestroy() { Unwatch(); }

void MatchEndSlowMotion::Watch(SampleSceneManager& director) {
    Unwatch();
    _director = Handle<SampleSceneManager>(&director);
    Handle<MatchEndSlowMotion> self(this);
    _endedSubscription = director.OnMatchEnded.Subscribe([self](const MatchOutcome&) {
        if (self) self->OnMatchEnded();
    });
}

void MatchEndSlowMotion::Unwatch() {
    if (_director) _director->OnMatchEnded.Unsubscribe(_endedSubscription);
    _director = {};
    _endedSubscription = 0;
}

void MatchEndSlowMotion::OnMatchEnded() {
    auto settings = MatchMomentsSettings::Get();
    if (!settings->SlowMotion || !FindManager<SlowMotionManager>()) return;
    StopCoroutine(_beat);
    _engaged = true;
    _beat = StartCoroutine(Beat(settings->SlowMotionEaseInSeconds, settings->SlowMotionHoldSeconds,
                                settings->SlowMotionEaseOutSeconds));
}

Routine MatchEndSlowMotion::Beat(float easeInSeconds, float holdSeconds, float easeOutSeconds) {
    // looked up at every step: the manager may be gone by the time the hold is over
    if (auto* slowMotion = FindManager<SlowMotionManager>()) slowMotion->EnableSlowMotion(easeInSeconds);
    co_await WaitForSecondsRealtime{easeInSeconds + holdSeconds};
    if (auto* slowMotion = FindManager<SlowMotionManager>()) slowMotion->DisableSlowMotion(easeOutSeconds);
}

void MatchEndSlowMotion::OnSceneUnloaded() {
    if (!_engaged) return;
    _engaged = false;
    StopCoroutine(_beat);
    _beat = {};
    // a zero-length ease lands on the default speed at the next tween update
    if (auto* slowMotion = FindManager<SlowMotionManager>()) slowMotion->DisableSlowMotion(0.0f);
}

}  // namespace arena
