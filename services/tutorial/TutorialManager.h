#pragma once

#include <memory>
#include <vector>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"
#include "services/tutorial/BaseTutorialStep.h"

namespace arena {

/// Runs tutorial steps one at a time in list order: starts the first, waits for its completion,
/// drops it and starts the next, until the list is empty. The running step stays first in the
/// list until it completes. Nothing is saved. Main thread only.
class TutorialManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "TutorialManager"; }

    /// Appends a step to run after those already listed.
    void AddStep(std::shared_ptr<BaseTutorialStep> step);
    /// Starts the first listed step at once (from a routine that then waits one frame);
    /// with an empty list nothing happens.
    void StartTutorial();
    /// Has no effect: a running step runs on.
    void StopTutorial() {}
    /// Drops every listed step, the running one included, without completing it (its completion
    /// is no longer heard): for steps bound to a match that is over.
    void ClearSteps();

    BaseTutorialStep* currentStep() const { return _currentStep.get(); }
    const std::vector<std::shared_ptr<BaseTutorialStep>>& steps() const { return _steps; }

protected:
    /// Stops listening to the running step, which may outlive the manager.
    void OnDestroy() override;

private:
    engine::Routine CheckFirstStep();
    void StartNextStep();
    void OnCurrentStepCompleted();

    std::shared_ptr<BaseTutorialStep> _currentStep;
    int _completedSubscription = 0;
    std::vector<std::shared_ptr<BaseTutorialStep>> _steps;
};

}  // namespace arena
