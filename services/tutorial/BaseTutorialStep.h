#pragma once

#include "engine/object/Event.h"

namespace arena {

/// One step of the tutorial. A step reports that it is done by raising CompletedEvent, which the
/// base Stop() does; what it shows or waits for in between is up to the step.
class BaseTutorialStep {
public:
    virtual ~BaseTutorialStep() = default;

    engine::Event<> CompletedEvent;

    /// Called by TutorialManager when the step's turn comes.
    virtual void Start() {}
    /// Ends the step: raises CompletedEvent.
    virtual void Stop() { CompletedEvent.Invoke(); }
    void Destroy() {}
};

}  // namespace arena
