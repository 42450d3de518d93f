/*
 * Chooses a bot's task and steps it with physics. OnEnable, a finished task and an enemy sighting
 * in FixedUpdate all lead to InitNextTask, the only place where _currentTask, _contesting and the
 * Completed subscription change. The three are replaced together, so a replaced task can no longer
 * trigger a switch.
 */
#include "game/BotController.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/SerializationError.h"
#include "game/BotHelper.h"
#include "game/BotTasks/AttackEnemyBotTask.h"
#include "game/BotTasks/EscapeEnemyBotTask.h"
#include "game/BotTasks/RouteToPartBotTask.h"
#include "game/BotTasks/SearchPartBotTask.h"
#include "game/Character.h"

using namespace engine;

namespace arena {

BotController::BotController() = default;
BotController::~BotController() {
    if (_currentTask) _currentTask->Completed.Unsubscribe(_completedSubscription);
}

void BotController::OnEnable() {
    _character = GetComponent<Character>();
    InitNextTask();
}

void BotController::OnDisable() {
    if (Character* character = _character.get()) character->MoveDirection = Vector3::zero();
}

void BotController::FixedUpdate() {
    if (!_currentTask) return;
    // A sighting replaces a peaceful task before the update, so the new task already steers in
    // this same step.
    if (!_contesting && BotHelper::FindEnemy(transform(), _maxSeekRadius)) InitNextTask();
    // Update may raise Completed, which replaces _currentTask while the old task is still
    // executing; this copy keeps it alive until it returns.
    std::shared_ptr<BaseBotTask> task = _currentTask;
    task->Update();
}

void BotController::InitNextTask() {
    if (_currentTask) _currentTask->Completed.Unsubscribe(_completedSubscription);
    _completedSubscription = 0;

    Character* self = _character.get();
    std::shared_ptr<BaseBotTask> next;
    bool contesting = false;
    GameObject* enemyObject = BotHelper::FindEnemy(transform(), _maxSeekRadius);
    // only characters belong on the character layer; anything else there is passed over
    const Character* enemy = enemyObject ? enemyObject->GetComponent<Character>() : nullptr;
    if (enemy && self) {
        contesting = true;
        // Equal power counts as a threat: 2 against 3 attacks, 3 against 3 escapes.
        if (enemy->Power() < self->Power()) {
            auto attack = std::make_shared<AttackEnemyBotTask>();
            attack->MaxSeekRadius = _maxSeekRadius;
            next = attack;
        } else {
            auto escape = std::make_shared<EscapeEnemyBotTask>();
            escape->MaxSeekRadius = _maxSeekRadius;
            next = escape;
        }
    } else if (BotHelper::FindPart(transform(), _maxSeekRadius)) {
        next = std::make_shared<RouteToPartBotTask>();
    } else {
        auto search = std::make_shared<SearchPartBotTask>();
        search->MaxSeekRadius = _maxSeekRadius;
        next = search;
    }

    // Must be set before Start, which searches from the character's position in some tasks.
    next->Character = self;
    _currentTask = next;
    _contesting = contesting;
    next->Start();
    Handle<BotController> handle(this);
    // Subscribed only after Start, so a task must not complete inside Start: nobody would hear it.
    _completedSubscription = next->Completed.Subscribe([handle] {
        if (handle) handle->OnCurrentTaskCompleted();
    });
}

void BotController::OnCurrentTaskCompleted() {
    InitNextTask();
}

// Called by Reflect when reading; a stored value of 3 or -1 is rejected here.
void BotController::Validate(const ReadContext& ctx, const std::string& path) const {
    const int d = static_cast<int>(Difficult);
    if (d < 0 || d > 2)
        throw SerializationError(ctx.Describe(path + ".Difficult", "expected 0 (Easy), 1 (Normal) or 2 (Hard)"));
}

}  // namespace arena
