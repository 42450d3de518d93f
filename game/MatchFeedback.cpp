/*
 * Turns match events into camera shake, a popping stack part and a rising word. Watch subscribes
 * to the director, and each match start swaps the previous characters' subscriptions for those of
 * the new match. Update only advances the shake's clock; the camera itself is displaced and put
 * back by two render hooks set up in Awake. Subscription ids are kept beside handles, so they can
 * be removed from whatever is still alive.
 */
#include "game/MatchFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/Character.h"
#include "game/MatchMomentsSettings.h"
#include "game/SampleSceneManager.h"

namespace arena {

using namespace engine;

namespace {

// the pop-up's look: a bold yellow word that rises over one and a half units and shrinks away
constexpr int kPopUpFontSize = 40;
// Measured from the beaten rival's position: together with the rise below, the word travels from
// 2.6 to 4.2 above it.
constexpr float kPopUpHeight = 2.6f;
constexpr float kPopUpRise = 1.6f;
const Color kPopUpColor(1.0f, 0.86f, 0.2f, 1.0f);

// two wobbles of unrelated frequencies, so the shake does not read as a plain circle
constexpr float kShakeHzX = 23.0f;
constexpr float kShakeHzY = 17.0f;

}  // namespace

void MatchFeedback::Awake() {
    // hooks stay with the world: the handle lets them do nothing once this component is gone
    Handle<MatchFeedback> self(this);
    World::Current().AddHook(LoopPhase::Render, RenderSystem::kHookOrder - 5, [self] {
        if (self) self->BeforeDraw();
    });
    World::Current().AddHook(LoopPhase::Render, RenderSystem::kHookOrder + 5, [self] {
        if (self) self->AfterDraw();
    });
}

void MatchFeedback::OnDestroy() {
    // The hooks fall silent once this component is gone, so a camera still displaced has to be put
    // back here.
    AfterDraw();
    Unwatch();
    DropCharacters();
}

void MatchFeedback::Watch(SampleSceneManager& director) {
    // Must come first: it needs the old director and the old ids, which the lines below overwrite.
    Unwatch();
    _director = Handle<SampleSceneManager>(&director);
    Handle<MatchFeedback> self(this);
    _startedSubscription = director.OnMatchStarted.Subscribe([self] {
        if (self) self->OnMatchStarted();
    });
    _endedSubscription = director.OnMatchEnded.Subscribe([self](const MatchOutcome&) {
        if (self) self->OnMatchEnded();
    });
}

void MatchFeedback::Unwatch() {
    if (_director) {
        _director->OnMatchStarted.Unsubscribe(_startedSubscription);
        _director->OnMatchEnded.Unsubscribe(_endedSubscription);
    }
    _director = {};
    _startedSubscription = _endedSubscription = 0;
}

void MatchFeedback::OnMatchStarted() {
    // Equal values make shaking() false, which ends a shake left over from the previous match.
    _shakeElapsed = _shakeSeconds = 0.0f;
    FollowCharacters();
}

void MatchFeedback::OnMatchEnded() {
    // the bots fight on after the user's knock-out: their bursts stay, the user's moments go
    if (Character* user = _user.get()) {
        // Only these two subscriptions go. The knock-out ones and _user stay, so a rival the user
        // knocks out after the announcement still brings the shake and the word.
        user->PowerChanged.Unsubscribe(_powerSubscription);
        user->Died.Unsubscribe(_diedSubscription);
    }
    _powerSubscription = _diedSubscription = 0;
}

void MatchFeedback::FollowCharacters() {
    DropCharacters();
    if (!_director) return;
    Handle<MatchFeedback> self(this);
    auto watch = [&](GameObject* object) {
        Character* character = object ? object->GetComponent<Character>() : nullptr;
        if (!character) return;
        Handle<Character> killer(character);
        // The event passes only the rival, so the killer is captured here, as a handle in case it
        // is destroyed first.
        const int id = character->KnockedOutRival.Subscribe([self, killer](Character* rival) {
            if (self && killer) self->OnKnockOut(killer.get(), rival);
        });
        _watched.push_back({killer, id});
    };
    GameObject* userObject = _director->userCharacter();
    watch(userObject);
    for (const auto& bot : _director->bots()) watch(bot.get());

    Character* user = userObject ? userObject->GetComponent<Character>() : nullptr;
    if (!user) return;
    _user = Handle<Character>(user);
    // Read before subscribing, so the first change is compared with the power the user really
    // started with.
    _userPower = user->Power();
    _powerSubscription = user->PowerChanged.Subscribe([self](Character* c) {
        if (self) self->OnUserPowerChanged(c);
    });
    _diedSubscription = user->Died.Subscribe([self](Character*) {
        if (self) self->OnUserDied();
    });
}

void MatchFeedback::DropCharacters() {
    for (const Watched& w : _watched)
        if (Character* c = w.character.get()) c->KnockedOutRival.Unsubscribe(w.knockOutSubscription);
    _watched.clear();
    if (Character* user = _user.get()) {
        user->PowerChanged.Unsubscribe(_powerSubscription);
        user->Died.Unsubscribe(_diedSubscription);
    }
    _user = {};
    _powerSubscription = _diedSubscription = 0;
}

void MatchFeedback::OnUserPowerChanged(Character* user) {
    const int before = _userPower;
    // Stored before any return below, so the next change compares with the latest value. From 3 to
    // 0 shakes, 3 to 2 does nothing, 2 to 3 pops the new part.
    _userPower = user->Power();
    const auto settings = MatchMomentsSettings::Get();
    if (_userPower == 0 && before > 0) {
        if (settings->ScreenShake) Shake(settings->StackLostShakeAmplitude, settings->StackLostShakeSeconds);
        return;
    }
    if (_userPower <= before || user->parts().empty()) return;
    if (settings->PickUpPopScale <= 1.0f || settings->PickUpPopSeconds <= 0.0f) return;
    // the newest part is the first of the stack; its visual pops, the part's slot is left alone
    GameObject* part = user->parts().front().get();
    Renderer* renderer = part ? part->GetComponentInChildren<Renderer>() : nullptr;
    if (!renderer || renderer->gameObject() == part) return;
    Transform* visual = renderer->transform();
    // a pop still under way ends first, so the grown scale is never taken as the resting one
    Tweens::Kill(visual, true);
    const Vector3 rest = visual->localScale();
    visual->set_localScale(rest * settings->PickUpPopScale);
    // With a resting scale of 0.9 and a factor of 1.5 the visual starts at 1.35; OutBack carries
    // it slightly below 0.9 before it settles there.
    Tweens::Scale(visual, rest, settings->PickUpPopSeconds).SetEase(Ease::OutBack);
}

void MatchFeedback::OnUserDied() {
    const auto settings = MatchMomentsSettings::Get();
    if (settings->ScreenShake) Shake(settings->KnockOutShakeAmplitude, settings->KnockOutShakeSeconds);
}

void MatchFeedback::OnKnockOut(Character* killer, Character* rival) {
    const auto settings = MatchMomentsSettings::Get();
    const Vector3 where = rival->transform()->position();
    // Bots report here too. The subscription has checked that the killer is alive, so an empty
    // _user never matches it.
    if (killer != _user.get()) return;
    if (settings->ScreenShake) Shake(settings->KnockOutShakeAmplitude, settings->KnockOutShakeSeconds);
    PopUp(where);
}

void MatchFeedback::PopUp(const Vector3& where) {
    const auto settings = MatchMomentsSettings::Get();
    if (settings->KnockOutPopUpText.empty() || settings->KnockOutPopUpSeconds <= 0.0f) return;
    const float seconds = settings->KnockOutPopUpSeconds;
    // in the match's scene, so a reload takes a pop-up still on the way with it
    GameObject* popUp = GameObject::Create("KnockOutPopUp");
    popUp->transform()->set_position(where + Vector3(0.0f, kPopUpHeight, 0.0f));
    auto* label = popUp->AddComponent<TextMesh>();
    label->set_text(settings->KnockOutPopUpText);
    label->fontSize = kPopUpFontSize;
    label->anchor = TextAnchor::LowerCenter;
    label->color = kPopUpColor;
    Tweens::Move(popUp->transform(), popUp->transform()->position() + Vector3(0.0f, kPopUpRise, 0.0f), seconds)
        .SetEase(Ease::OutQuad);
    // it shrinks away over its last part: fading the colour would leave the label's dark outline,
    // which is drawn in several overlapping passes, standing alone
    Handle<TextMesh> shrinking(label);
    // The delay and length add up to the pop-up's life: for 2 seconds the shrink starts at 1.2 and
    // runs 0.8, ending as the object is destroyed.
    Tweens::To([shrinking] { return shrinking ? shrinking->characterSize : 0.0f; },
               [shrinking](float size) {
                   if (shrinking) shrinking->characterSize = size;
               },
               0.2f, seconds * 0.4f)
        .SetDelay(seconds * 0.6f)
        .SetEase(Ease::InQuad)
        .SetTarget(popUp);
    Object::Destroy(popUp, seconds);
}

void MatchFeedback::Shake(float amplitude, float seconds) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(amplitude > 0.0f) || !(seconds > 0.0f)) return;
    const Vector3 now = ShakeOffset();
    // Compares the offset at this instant, not the starting amplitude, so a shake that has nearly
    // faded gives way to a smaller new one.
    if (shaking() && std::sqrt(now.x * now.x + now.y * now.y) >= amplitude) return;
    _shakeAmplitude = amplitude;
    _shakeSeconds = seconds;
    _shakeElapsed = 0.0f;
}

Vector3 MatchFeedback::ShakeOffset() const {
    if (!shaking()) return Vector3::zero();
    // shaking() guarantees a length above zero for this division. The fade is quadratic: amplitude
    // 0.4 halfway through leaves 0.4 * 0.5 * 0.5 = 0.1 as the limit on each axis.
    const float left = 1.0f - _shakeElapsed / _shakeSeconds;
    const float envelope = _shakeAmplitude * left * left;
    const float t = _shakeElapsed;
    return Vector3(envelope * std::sin(2.0f * Mathf::PI * kShakeHzX * t + 0.5f),
                   envelope * std::sin(2.0f * Mathf::PI * kShakeHzY * t + 1.7f), 0.0f);
}

// The clamp stops the clock exactly at the shake's length, where shaking() turns false.
void MatchFeedback::Update() {
    // real time, so the shake keeps its length in slow motion
    if (shaking()) _shakeElapsed = std::min(_shakeSeconds, _shakeElapsed + Time::unscaledDeltaTime());
}

void MatchFeedback::BeforeDraw() {
    // Undoes a displacement still in place, so a shaken position is never saved as the resting
    // one.
    AfterDraw();
    if (!shaking()) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Transform* t = camera->transform();
    const Vector3 offset = ShakeOffset();
    _shaken = Handle<Transform>(t);
    _shakenFrom = t->localPosition();
    t->set_position(t->position() + t->right() * offset.x + t->up() * offset.y);
}

void MatchFeedback::AfterDraw() {
    // Writes the saved position back instead of subtracting the offset, so no rounding error
    // builds up. A move made between the two hooks is overwritten.
    if (Transform* t = _shaken.get()) t->set_localPosition(_shakenFrom);
    // Emptying the handle makes a repeated call harmless, which BeforeDraw and OnDestroy rely on.
    _shaken = {};
}

}  // namespace arena
