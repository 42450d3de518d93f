/*
 * Runs the new player's tutorial alongside the director's matches. A match start builds three
 * steps, hands them to the tutorial manager and starts it; Update then polls the manager's current
 * step to keep the hint panel in line. Completion of the last step marks the profile done, whereas
 * a match end or this object's destruction makes the steps leave and hides the hint. The steps are
 * held here as well as in the manager, and are released only when the next match starts.
 */
#include "game/MatchTutorial.h"

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "data/DynamicDataContainer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/Character.h"
#include "game/MatchMomentsSettings.h"
#include "game/SampleSceneManager.h"
#include "game/UserController.h"
#include "game/tutorial/KnockOutTutorialStep.h"
#include "game/tutorial/PickUpPartsTutorialStep.h"
#include "game/tutorial/SteerTutorialStep.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/tutorial/TutorialManager.h"

namespace arena {

using namespace engine;

void MatchTutorial::OnDestroy() {
    Unwatch();
    End();
}

void MatchTutorial::Watch(SampleSceneManager& director) {
    Unwatch();
    _director = Handle<SampleSceneManager>(&director);
    // The callbacks hold a handle instead of a bare `this`, so an event raised after this object
    // is destroyed does nothing.
    Handle<MatchTutorial> self(this);
    _startedSubscription = director.OnMatchStarted.Subscribe([self] {
        if (self) self->OnMatchStarted();
    });
    _endedSubscription = director.OnMatchEnded.Subscribe([self](const MatchOutcome&) {
        if (self) self->End();
    });
}

void MatchTutorial::Unwatch() {
    if (_director) {
        _director->OnMatchStarted.Unsubscribe(_startedSubscription);
        _director->OnMatchEnded.Unsubscribe(_endedSubscription);
    }
    _director = {};
    _startedSubscription = _endedSubscription = 0;
}

void MatchTutorial::OnMatchStarted() {
    // The old steps must leave before the list is cleared, because End walks that list.
    End();
    _steps.clear();
    auto settings = MatchMomentsSettings::Get();
    auto* data = FindManager<DynamicDataContainer>();
    auto* tutorial = FindManager<TutorialManager>();
    // Returning here leaves the step list empty and the tutorial not running, so End has no steps
    // to withdraw from the manager.
    if (!settings->Tutorial || !data || data->Tutorial.IsComplete() || !tutorial || !_director) return;
    GameObject* userObject = _director->userCharacter();
    auto* user = userObject ? userObject->GetComponent<Character>() : nullptr;
    auto* controller = userObject ? userObject->GetComponent<UserController>() : nullptr;
    Joystick* joystick = controller ? controller->Joystick.get() : nullptr;
    if (!user || !joystick) {
        Log::Warning("MatchTutorial: the user's character or its joystick is missing; no tutorial this match");
        return;
    }
    Transform* panel = GameObjectUtils::FindDescendentTransformByPathOnRootTransform(HINT_PANEL_PATH);
    Transform* label = panel ? GameObjectUtils::FindDescendentTransform(panel, "Text") : nullptr;
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    // Panel and label are stored together or not at all. Missing ones cost only the hints; the
    // steps still run.
    if (text) {
        _hintPanel = Handle<GameObject>(panel->gameObject());
        _hint = Handle<Text>(text);
    } else {
        Log::Warning("MatchTutorial: the scene has no panel \"" + HINT_PANEL_PATH +
                     "\" with a label \"Text\"; the hints are not shown");
    }

    _steps.push_back(std::make_shared<SteerTutorialStep>(joystick));
    _steps.push_back(std::make_shared<PickUpPartsTutorialStep>(user, settings->TutorialPartsToPickUp));
    _steps.push_back(std::make_shared<KnockOutTutorialStep>(user));
    Handle<MatchTutorial> self(this);
    // subscribed before the tutorial manager's own listener, so the flag is set first
    _steps.back()->CompletedEvent.Subscribe([self] {
        if (self) self->OnLastStepCompleted();
    });
    // Removes whatever steps the manager still holds, so the three new ones start from the first.
    tutorial->ClearSteps();
    for (const auto& step : _steps) tutorial->AddStep(step);
    // Set before StartTutorial: if the last step completed inside that call, setting it afterwards
    // would overwrite the false from OnLastStepCompleted.
    _running = true;
    tutorial->StartTutorial();
    ShowHint(CurrentHint());
}

// Can run several times over the same steps, for instance at a match end and again at the next
// start, so Leave has to tolerate repeats and steps that were never reached. The manager is left
// alone when no steps were built here.
void MatchTutorial::End() {
    if (!_steps.empty())
        if (auto* tutorial = FindManager<TutorialManager>()) tutorial->ClearSteps();
    for (const auto& step : _steps) step->Leave();
    _running = false;
    ShowHint("");
}

void MatchTutorial::OnLastStepCompleted() {
    _running = false;
    ShowHint("");
    auto* data = FindManager<DynamicDataContainer>();
    // The profile flag is the once-only guard: when it is already set, neither the flag nor the
    // analytics notice is sent again.
    if (!data || data->Tutorial.IsComplete()) return;
    data->Tutorial.set_IsComplete(true);
    if (auto* analytics = FindManager<AnalyticsManager>()) analytics->SendTutorialCompleted();
}

// Matches the manager's current step by address against this object's own steps, so a null or
// foreign step gives an empty hint.
std::string MatchTutorial::CurrentHint() const {
    if (!_running) return "";
    auto* tutorial = FindManager<TutorialManager>();
    BaseTutorialStep* current = tutorial ? tutorial->currentStep() : nullptr;
    for (const auto& step : _steps)
        if (step.get() == current) return step->Hint();
    return "";
}

void MatchTutorial::Update() {
    if (_running) ShowHint(CurrentHint());
}

void MatchTutorial::ShowHint(const std::string& text) {
    Text* hint = _hint.get();
    GameObject* panel = _hintPanel.get();
    if (!hint || !panel) return;
    // Called every frame while running, so text and visibility are written only when they differ.
    if (hint->text() != text) hint->set_text(text);
    if (panel->activeSelf() != !text.empty()) panel->SetActive(!text.empty());
}

}  // namespace arena
