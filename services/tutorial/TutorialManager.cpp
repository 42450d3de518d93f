/*
 * Chains tutorial steps through their completion events, with no per-frame polling. Starting a
 * step subscribes to it before running it; its completion takes it off the list, unsubscribes and
 * starts the new front, possibly nested inside the earlier call. Clearing or destroying
 * unsubscribes first, so a step kept alive elsewhere cannot call back.
 */
#include "services/tutorial/TutorialManager.h"

#include <algorithm>
#include <utility>

namespace arena {

void TutorialManager::AddStep(std::shared_ptr<BaseTutorialStep> step) {
    if (step) _steps.push_back(std::move(step));
}

void TutorialManager::ClearSteps() {
    if (_currentStep) _currentStep->CompletedEvent.Unsubscribe(_completedSubscription);
    _completedSubscription = 0;
    _currentStep.reset();
    _steps.clear();
}

void TutorialManager::OnDestroy() {
    if (_currentStep) _currentStep->CompletedEvent.Unsubscribe(_completedSubscription);
    _currentStep.reset();
}

void TutorialManager::StartTutorial() {
    StartCoroutine(CheckFirstStep());
}

engine::Routine TutorialManager::CheckFirstStep() {
    StartNextStep();
    co_await engine::NextFrame{};
}

void TutorialManager::StartNextStep() {
    if (_steps.empty()) return;
    _currentStep = _steps.front();
    // Subscribing must come before Start, or a step that completes inside Start would go unheard
    // and the list would stall.
    _completedSubscription = _currentStep->CompletedEvent.Subscribe([this] { OnCurrentStepCompleted(); });
    // the step may complete inside Start, which then starts the next one from within this call
    std::shared_ptr<BaseTutorialStep> step = _currentStep;
    step->Start();
}

void TutorialManager::OnCurrentStepCompleted() {
    if (_currentStep) {
        auto it = std::find(_steps.begin(), _steps.end(), _currentStep);
        if (it != _steps.end()) _steps.erase(it);
        _currentStep->CompletedEvent.Unsubscribe(_completedSubscription);
        _completedSubscription = 0;
        _currentStep.reset();
    }
    StartNextStep();
}

}  // namespace arena
