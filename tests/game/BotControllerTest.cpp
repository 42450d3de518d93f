/*
 * Tests how a bot picks its task and carries it out in a small walled arena. A test places
 * characters and parts while the controllers are still disabled, then enables a controller, which
 * chooses a task at once from what lies within its radius. Stepping the engine afterwards plays
 * the scene, and the tests watch the task's type, positions and power. Wander and flight targets
 * come from a scripted arena registered with the GameManager, so a route can be fixed in advance.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "core/IBaseManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/platform/Random.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "game/BotController.h"
#include "game/BotHelper.h"
#include "game/BotTasks/AttackEnemyBotTask.h"
#include "game/BotTasks/EscapeEnemyBotTask.h"
#include "game/BotTasks/RouteToPartBotTask.h"
#include "game/BotTasks/SearchPartBotTask.h"
#include "game/Character.h"
#include "game/IBotArena.h"
#include "game/Layers.h"
#include "game/ArenaRig.h"

using namespace arena;
using engine::Vector3;
using testsupport::ArenaRig;

namespace {

/// The arena as the bots see it: scripted points first, then uniform points of the rig's floor.
struct ScriptedArena : engine::Behaviour, IBaseManager, IBotArena {
    // Consumed from the front. Fill it before enabling a controller, since the first point may be
    // drawn at that moment.
    std::deque<Vector3> points;
    // Every point handed out, in order. Its size tells a test that a new target was drawn, and its
    // entries tell which one.
    std::vector<Vector3> served;
    Vector3 GetRandomPos() override {
        Vector3 p;
        if (!points.empty()) {
            p = points.front();
            points.pop_front();
        } else {
            // Staying within 18 keeps the points clear of the walls, whose inner faces are at
            // about 20. The shared generator was seeded by the rig, so these points repeat for a
            // given seed.
            p = {engine::Random::Range(-18.0f, 18.0f), 0.0f, engine::Random::Range(-18.0f, 18.0f)};
        }
        served.push_back(p);
        return p;
    }
};

std::string Kind(const BaseBotTask* task) {
    if (!task) return "none";
    if (dynamic_cast<const AttackEnemyBotTask*>(task)) return "attack";
    if (dynamic_cast<const EscapeEnemyBotTask*>(task)) return "flee";
    if (dynamic_cast<const RouteToPartBotTask*>(task)) return "part";
    if (dynamic_cast<const SearchPartBotTask*>(task)) return "search";
    return "other";
}

// Height is dropped, so a part's or body's elevation does not count: (3, 5, 4) is 5 away from the
// origin.
float GroundDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

/// A rig with a registry holding the scripted arena.
struct BotArena {
    // Declared first so that the engine is running before the constructor body creates the
    // registry object in it.
    ArenaRig rig;
    ScriptedArena* arena;
    explicit BotArena(int seed = 1) : rig(seed) {
        auto* registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
        arena = registry->AddManager<ScriptedArena>();
    }
    // A power above 0 steps the engine while the parts are picked up. Characters placed earlier
    // stay put during that time as long as their controllers are still disabled.
    Character* Bot(const std::string& name, Vector3 feet, int power = 0) {
        Character* c = rig.AddCharacter(name, feet, 0);
        rig.GiveParts(c, power);
        return c;
    }
    static BotController* Controller(Character* c) { return c->GetComponent<BotController>(); }
    Vector3 Position(Character* c) const { return c->transform()->position(); }
};

TEST(BotTemplate, CarriesADisabledControllerAndRejectsAnUnknownDifficulty) {
    BotArena a;
    Character* bot = a.Bot("Bot", {0, 0, 0});
    BotController* controller = BotArena::Controller(bot);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->enabled()) << "bots stand still until the match starts";
    EXPECT_EQ(controller->currentTask(), nullptr);
    EXPECT_FLOAT_EQ(controller->maxSeekRadius(), 10.0f);
    a.rig.engine().Step(5);
    EXPECT_EQ(bot->MoveDirection, Vector3::zero());

    // The error has to name both the component and the field, so that whoever edits the scene data
    // can find the bad value.
    engine::Json nodes = engine::Json::parse(R"([{"name": "X", "components": [{"type": "BotController", "Difficult": 3}]}])");
    try {
        engine::SceneLoader::Build(nodes, "bots.json", nullptr, true);
        ADD_FAILURE() << "expected a load error";
    } catch (const engine::SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("BotController.Difficult"), std::string::npos) << e.what();
    }
}

TEST(BotTaskChoice, EnemiesComeFirstThenPartsThenWandering) {
    struct Case {
        const char* label;
        int botPower;
        bool enemy;
        Vector3 enemyFeet;
        int enemyPower;
        int enemyLayer;
        bool part;
        Vector3 partPosition;
        int partLayer;
        const char* expected;
    };
    const int C = Layers::CHARACTER, P = Layers::PART;
    // Seen from a bot at the origin, near is 5 away and partNear about 4.5, both inside the
    // default radius of 10. The far ones, at 12 and 13, are outside it.
    const Vector3 near{4, 0, 3}, far{12, 0, 0}, partNear{-4, 0.5f, 2}, partFar{-13, 0.5f, 0};
    const Case cases[] = {
        {"alone", 0, false, {}, 0, C, false, {}, P, "search"},
        {"a part within the radius", 0, false, {}, 0, C, true, partNear, P, "part"},
        {"a part beyond the radius", 0, false, {}, 0, C, true, partFar, P, "search"},
        {"an attached part is invisible", 0, false, {}, 0, C, true, partNear, Layers::IGNORE_ALL, "search"},
        {"equal powers flee", 1, true, near, 1, C, false, {}, P, "flee"},
        {"a weaker enemy is attacked", 2, true, near, 1, C, false, {}, P, "attack"},
        {"a stronger enemy is fled", 1, true, near, 2, C, false, {}, P, "flee"},
        {"an enemy beats a part", 1, true, near, 0, C, true, partNear, P, "attack"},
        {"an enemy beyond the radius", 1, true, far, 0, C, true, partNear, P, "part"},
        {"a character that just lost its stack is invisible", 1, true, near, 0, Layers::CHARACTER_INVISIBLE,
         false, {}, P, "search"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BotArena a;
        Character* bot = a.Bot("Bot", {0, 0, 0}, c.botPower);
        if (c.enemy) {
            Character* enemy = a.Bot("Enemy", c.enemyFeet, c.enemyPower);
            // The layer changes only after the enemy has received its parts, so the pickup itself
            // runs on the template's own layers.
            GameObjectUtils::MoveToLayer(enemy->gameObject(), c.enemyLayer);
        }
        if (c.part) GameObjectUtils::MoveToLayer(a.rig.AddPart(c.partPosition), c.partLayer);
        BotController* controller = BotArena::Controller(bot);
        // Enabling comes last because the choice is made inside this call: no step runs before the
        // task is checked. Anything placed later would be missed.
        controller->set_enabled(true);
        EXPECT_EQ(Kind(controller->currentTask()), c.expected);
        EXPECT_EQ(controller->currentTask()->Character.get(), bot);
    }
}

TEST(BotHelperSearch, TheSmallestRadiusWithCandidatesDecidesAndOnlyTheRightLayersCount) {
    BotArena a;
    Character* bot = a.Bot("Bot", {0, 0, 0});
    Character* near = a.Bot("Near", {3, 0, 0});
    Character* twin = a.Bot("Twin", {0, 0, -3});
    // At 7 it is well inside the search radius of 10, but the search widens step by step and stops
    // at the first radius with candidates, where the two at distance 3 are found.
    a.Bot("Far", {7, 0, 0});
    engine::Transform* self = bot->transform();

    std::set<engine::GameObject*> picked;
    // If both candidates are equally likely, the chance that 40 draws miss one of them is 2 in
    // 2^40, so a failure here points to the search and not to bad luck.
    for (int i = 0; i < 40; ++i) picked.insert(BotHelper::FindEnemy(self, 10.0f));
    EXPECT_EQ(picked, (std::set<engine::GameObject*>{near->gameObject(), twin->gameObject()}))
        << "both nearest candidates are drawn, the farther one never, the searcher never";
    EXPECT_EQ(BotHelper::FindEnemy(self, 2.0f), nullptr) << "radii 1 and 2 only";

    // a character standing at the searcher's place still counts, even below radius 1
    Character* onTop = a.Bot("OnTop", {0.3f, 0, 0});
    EXPECT_EQ(BotHelper::FindEnemy(self, 0.2f), onTop->gameObject());
    GameObjectUtils::MoveToLayer(onTop->gameObject(), Layers::CHARACTER_INVISIBLE);
    // The next nearest characters are 3 away, far outside 0.2, so hiding this one leaves no
    // candidate.
    EXPECT_EQ(BotHelper::FindEnemy(self, 0.2f), nullptr);

    EXPECT_EQ(BotHelper::FindPart(self, 10.0f), nullptr) << "characters are no parts";
    engine::GameObject* part = a.rig.AddPart({2, 0.5f, 5});
    EXPECT_EQ(BotHelper::FindPart(self, 10.0f), part);
    EXPECT_EQ(BotHelper::FindEnemy(nullptr, 10.0f), nullptr);
}

TEST(BotScenario, ALoneBotWandersFromPointToPoint) {
    BotArena a;
    a.arena->points = {{8, 0, 0}, {8, 0, 8}, {-6, 0, 8}};
    Character* bot = a.Bot("Bot", {0, 0, 0});
    BotController* controller = BotArena::Controller(bot);
    controller->set_enabled(true);
    ASSERT_EQ(Kind(controller->currentTask()), "search");
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The first point was already drawn when the controller was enabled, so served holds the
        // current target at index i on each pass. After the third scripted point the arena falls
        // back to random ones, which lets the last pass finish too.
        const Vector3 target = a.arena->served.at(i);
        EXPECT_TRUE(a.rig.StepUntil([&] { return a.arena->served.size() > i + 1; }, 400))
            << "a new point is drawn once the last one is reached";
        EXPECT_LE(GroundDistance(a.Position(bot), target), 1.5f + 0.2f) << "it got there on the ground";
    }
    EXPECT_EQ(Kind(controller->currentTask()), "search");

    controller->set_enabled(false);
    EXPECT_EQ(bot->MoveDirection, Vector3::zero()) << "disabling stops the character";
    const Vector3 stopped = a.Position(bot);
    a.rig.engine().Step(30);
    EXPECT_EQ(bot->MoveDirection, Vector3::zero()) << "the task is no longer updated";
    EXPECT_LT(GroundDistance(a.Position(bot), stopped), 0.1f);
}

TEST(BotScenario, ABotWalksToAPartAndPicksItUp) {
    BotArena a;
    Character* bot = a.Bot("Bot", {0, 0, 0});
    // About 7.2 away on the ground, so inside the seek radius of 10.
    a.rig.AddPart({6, 0.5f, 4});
    a.rig.engine().Step(20);  // the part settles on the floor
    BotController* controller = BotArena::Controller(bot);
    controller->set_enabled(true);
    ASSERT_EQ(Kind(controller->currentTask()), "part");
    EXPECT_TRUE(a.rig.StepUntil([&] { return bot->Power() == 1; }, 300));
}

TEST(BotScenario, ABotChasesAndKnocksOutAWeakerCharacter) {
    BotArena a;
    Character* bot = a.Bot("Hunter", {0, 0, 0}, 2);
    Character* victim = a.Bot("Victim", {5, 0, 5});
    // The handle turns false once the character is destroyed, which the raw pointer could not
    // show.
    engine::Handle<Character> prey(victim);
    int deaths = 0;
    victim->Died.Subscribe([&](Character*) { ++deaths; });
    BotController* controller = BotArena::Controller(bot);
    controller->set_enabled(true);
    ASSERT_EQ(Kind(controller->currentTask()), "attack");
    // The cast relies on the assertion above, which leaves the test unless the task is an attack.
    EXPECT_EQ(static_cast<const AttackEnemyBotTask*>(controller->currentTask())->enemy(), victim->gameObject());
    EXPECT_TRUE(a.rig.StepUntil([&] { return deaths == 1; }, 300)) << "the hunter reaches its prey";
    EXPECT_EQ(bot->Power(), 2);
    // The death event comes before the object is gone; these steps leave time for its removal and
    // for the controller to choose again.
    a.rig.engine().Step(2);
    EXPECT_FALSE(prey) << "the knocked-out character is gone";
    EXPECT_NE(Kind(controller->currentTask()), "attack") << "a vanished target ends the chase";
}

TEST(BotScenario, AnAttackEndsOnTheStepItsTargetIsFartherThanTen) {
    BotArena a;
    Character* bot = a.Bot("Hunter", {0, 0, 0}, 1);
    Character* victim = a.Bot("Victim", {0, 0, 6});
    BotController* controller = BotArena::Controller(bot);
    controller->set_enabled(true);
    ASSERT_EQ(Kind(controller->currentTask()), "attack");
    a.rig.engine().Step(3);
    ASSERT_EQ(Kind(controller->currentTask()), "attack");
    // Kept only to compare identity after the step, not to be dereferenced then.
    const BaseBotTask* attack = controller->currentTask();
    // the target is carried off beyond the limit, and with its body outside the seek sphere
    const Vector3 away = a.Position(bot) + Vector3(0, 0, 11.0f);
    // Body and transform are moved together so that physics and game code agree on the new place
    // within the single step that follows.
    victim->GetComponent<engine::Rigidbody>()->set_position(away);
    victim->transform()->set_position(away);
    a.rig.engine().Step();
    EXPECT_NE(controller->currentTask(), attack);
    EXPECT_EQ(Kind(controller->currentTask()), "search") << "nobody within the radius, no part: wander";
}

TEST(BotScenario, ABotFleesAStrongerCharacterUntilItIsOutOfReach) {
    BotArena a;
    // This lies on the far side of the runner from the threat, so running to it increases the
    // distance all the way. The threat's controller stays disabled and it does not give chase.
    a.arena->points = {{-15, 0, -15}};
    Character* bot = a.Bot("Runner", {0, 0, 0});
    Character* threat = a.Bot("Threat", {4, 0, 2}, 2);
    engine::Handle<Character> runner(bot);
    BotController* controller = BotArena::Controller(bot);
    controller->set_enabled(true);
    ASSERT_EQ(Kind(controller->currentTask()), "flee");
    // The handle is tested first: if the runner were caught, its controller would be gone with it
    // and must not be touched.
    EXPECT_TRUE(a.rig.StepUntil([&] { return !runner || Kind(controller->currentTask()) != "flee"; }, 400));
    ASSERT_TRUE(runner) << "the runner was never caught";
    EXPECT_GT(GroundDistance(a.Position(bot), a.Position(threat)), 10.0f) << "it ran until nobody was near";
    EXPECT_LT(a.Position(bot).x, -4.0f);
    EXPECT_LT(a.Position(bot).z, -4.0f) << "toward the drawn point";
}

TEST(BotScenario, AWanderingBotTurnsOnACharacterThatComesWithinReach) {
    BotArena a;
    // The route to x = 16 leads past the other character at x = 12. Starting 20 apart, the bot
    // should come within its radius of 10 near x = 2, which the limits of 9 and 11 below allow
    // for.
    a.arena->points = {{16, 0, 0}};
    Character* bot = a.Bot("Wanderer", {-8, 0, 0});
    Character* other = a.Bot("Other", {12, 0, 0});
    BotController* controller = BotArena::Controller(bot);
    controller->set_enabled(true);
    ASSERT_EQ(Kind(controller->currentTask()), "search");
    EXPECT_TRUE(a.rig.StepUntil([&] { return Kind(controller->currentTask()) == "flee"; }, 300))
        << "equal powers: it flees once the other is within its radius";
    EXPECT_LE(GroundDistance(a.Position(bot), a.Position(other)), 11.0f);
    EXPECT_GT(GroundDistance(a.Position(bot), a.Position(other)), 9.0f) << "not before";
}

TEST(BotScenario, TheSameSeedPlaysTheSameWay) {
    auto run = [](int seed) {
        BotArena a(seed);
        std::vector<engine::Handle<Character>> bots;
        // Bots stand at x = -9, -3, 3 and 9 with powers 0, 1, 0 and 1, so neighbours differ in
        // strength and both chases and flights can occur.
        for (int i = 0; i < 4; ++i) bots.emplace_back(a.Bot("Bot" + std::to_string(i), {-9.0f + 6 * i, 0, 0}, i % 2));
        for (int i = 0; i < 6; ++i) a.rig.AddPart({-10.0f + 4 * i, 0.5f, 6});
        // Done in a separate loop so that the first bot to choose already sees all the others and
        // the parts.
        for (auto& b : bots) BotArena::Controller(b.get())->set_enabled(true);
        a.rig.engine().Step(240);
        std::vector<float> out;
        for (auto& b : bots) {
            if (!b) {
                // A destroyed bot leaves one marker in place of three values, so runs with
                // different survivors do not compare equal.
                out.push_back(-1);
                continue;
            }
            out.push_back(b->transform()->position().x);
            out.push_back(b->transform()->position().z);
            out.push_back(static_cast<float>(b->Power()));
        }
        return out;
    };
    // The floats are compared exactly. Each run builds its own engine and seeds the generator
    // anew, so state left over from the first run would show up as a difference in the second.
    EXPECT_EQ(run(5), run(5));
}

}  // namespace
