#pragma once

#include "engine/object/Event.h"
#include "engine/object/Handle.h"

namespace arena {

class Character;

/// One thing a bot does until it is complete. The bot's controller sets `Character`, calls
/// Start once, listens to Completed and calls Update on every physics step while the task runs.
class BaseBotTask {
public:
    virtual ~BaseBotTask() = default;

    /// Raised by Complete; the controller then chooses the next task.
    engine::Event<> Completed;
    /// The character the task drives.
    engine::Handle<arena::Character> Character;

    virtual void Start() {}
    virtual void Update() {}
    virtual void Complete() { Completed.Invoke(); }
};

}  // namespace arena
