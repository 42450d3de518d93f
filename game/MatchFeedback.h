#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace arena {

class Character;
class SampleSceneManager;

/// What the eye gets at the match's moments, with the values of the MatchMoments asset: a part
/// that lands on the user's stack pops (its visual grows and shrinks back); the user's lost stack
/// shakes the screen a little, a knock-out by or of the user more; a rival the user knocked out
/// leaves a rising pop-up word where it stood (the knock-out's burst is part of the knock-out
/// effect template the character makes). Sounds and haptic pulses of the same moments are MatchSounds' and
/// MatchHaptics'; the slow motion of the deciding knock-out is MatchEndSlowMotion's.
///
/// The shake moves the main camera only while the frame is drawn (a hook just before the
/// renderer's, one just after puts the camera back exactly), so nothing the game reads, the
/// autopilot's view of the screen included, ever sees it. It runs on unscaled time with a fixed
/// wobble and draws nothing from the shared random generator; the pop-ups and the pop are
/// visuals without physics. So a headless match plays the same with or without this feedback.
/// Sits on the registry's object; the start-up list points it at the director.
class MatchFeedback : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MatchFeedback"; }

    /// Follows `director`'s matches (replacing an earlier director).
    void Watch(SampleSceneManager& director);

    /// Starts a shake; one under way goes on unless the new one is stronger.
    void Shake(float amplitude, float seconds);
    /// The camera offset of the shake now, in the camera's right and up (x, y); zero when none.
    engine::Vector3 ShakeOffset() const;
    bool shaking() const { return _shakeElapsed < _shakeSeconds; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Watched {
        engine::Handle<Character> character;
        int knockOutSubscription = 0;
    };

    void Unwatch();
    void OnMatchStarted();
    void OnMatchEnded();
    void FollowCharacters();
    void DropCharacters();
    void OnUserPowerChanged(Character* user);
    void OnUserDied();
    void OnKnockOut(Character* killer, Character* rival);
    void PopUp(const engine::Vector3& where);
    void BeforeDraw();
    void AfterDraw();

    engine::Handle<SampleSceneManager> _director;
    int _startedSubscription = 0;
    int _endedSubscription = 0;
    engine::Handle<Character> _user;
    int _userPower = 0;
    int _powerSubscription = 0;
    int _diedSubscription = 0;
    std::vector<Watched> _watched;

    float _shakeAmplitude = 0.0f;
    float _shakeSeconds = 0.0f;
    float _shakeElapsed = 0.0f;
    /// The camera moved for the frame being drawn, and where it stood before.
    engine::Handle<engine::Transform> _shaken;
    engine::Vector3 _shakenFrom;
};

}  // namespace arena
