#pragma once

#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"
#include "game/BotDifficult.h"

namespace arena {

class BaseBotTask;
class Character;

/// Drives a bot's Character by running one task at a time (chase a weaker character, flee an
/// equal or stronger one, walk to a part, wander while looking for parts). A task is chosen when
/// the controller is enabled, when the running task completes, and, while the bot is neither
/// chasing nor fleeing, on every physics step that finds a character within the seek radius.
/// The running task steers on every physics step. Disabling stops the character; the task stays
/// assigned but is no longer updated.
class BotController : public engine::Behaviour {
public:
    BotController();
    ~BotController() override;

    const char* TypeName() const override { return "BotController"; }

    BotDifficult Difficult = BotDifficult::Easy;

    /// The running task (null before the first enable).
    const BaseBotTask* currentTask() const { return _currentTask.get(); }
    float maxSeekRadius() const { return _maxSeekRadius; }

    template <class V>
    void Reflect(V& v) {
        v("Difficult", Difficult);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void InitNextTask();
    void OnCurrentTaskCompleted();
    void Validate(const engine::ReadContext& ctx, const std::string& path) const;

    engine::Handle<Character> _character;
    // shared so a task that completes inside its own Update outlives the switch to the next one
    std::shared_ptr<BaseBotTask> _currentTask;
    // the current task attacks or escapes: no enemy check then before its update
    bool _contesting = false;
    float _maxSeekRadius = 10.0f;
    int _completedSubscription = 0;
};

}  // namespace arena
