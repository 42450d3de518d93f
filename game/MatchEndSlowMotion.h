#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {
class Scene;
}  // namespace engine

namespace arena {

class SampleSceneManager;

/// The beat of a decided match: at the director's end-of-match announcement (the user's win or
/// knock-out) it eases the game into slow motion, holds it there and eases back, through the
/// registry's SlowMotionManager, with the lengths of the MatchMoments asset (real seconds, so
/// the beat takes as long however far it slows the game; game time keeps running, slowly).
/// Nothing happens without a SlowMotionManager or with the beat switched off. A scene load
/// during the beat ends it at once, so the next match starts at normal speed.
/// Sits on the registry's object; the start-up list points it at the director.
class MatchEndSlowMotion : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MatchEndSlowMotion"; }

    /// Listens to `director`'s announcements (replacing an earlier director).
    void Watch(SampleSceneManager& director);
    /// Whether a beat is under way: from the announcement until the ease back begins.
    bool playing() const { return _beat.running(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unwatch();
    void OnMatchEnded();
    void OnSceneUnloaded();
    engine::Routine Beat(float easeInSeconds, float holdSeconds, float easeOutSeconds);

    engine::Handle<SampleSceneManager> _director;
    int _endedSubscription = 0;
    engine::RoutineHandle _beat;
    /// A beat has eased the time scale since the last scene load.
    bool _engaged = false;
};

}  // namespace arena
