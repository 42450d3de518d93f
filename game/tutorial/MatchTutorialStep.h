#pragma once

#include <string>
#include <utility>

#include "services/tutorial/BaseTutorialStep.h"

namespace arena {

/// A tutorial step of the match: it shows a hint while it runs and completes on one real event
/// of the match. Leave stops it listening without completing it (its match is over).
class MatchTutorialStep : public BaseTutorialStep {
public:
    explicit MatchTutorialStep(std::string hint) : _hint(std::move(hint)) {}
    ~MatchTutorialStep() override = default;
    MatchTutorialStep(const MatchTutorialStep&) = delete;
    MatchTutorialStep& operator=(const MatchTutorialStep&) = delete;

    /// The line shown to the player while this step runs.
    const std::string& Hint() const { return _hint; }
    /// Stops listening; the step will not complete any more. Safe to call more than once.
    virtual void Leave() = 0;

protected:
    /// Stops listening, then completes (Stop raises CompletedEvent).
    void Complete() {
        Leave();
        Stop();
    }

private:
    std::string _hint;
};

}  // namespace arena
