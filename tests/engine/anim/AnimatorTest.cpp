/*
 * Steps an engine frame by frame and checks which state an Animator is in after its parameters
 * change. The fixture supplies an avatar with the project's controller or with one parsed from
 * inline JSON, and collects warnings. Setting a parameter only records the value; the transition
 * is taken in a later Step, so the tests set, step and then read the state. Further tests feed
 * faulty controllers to the parser and the scene loader, or build controllers in code, where the
 * parser's checks do not apply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// Gives each test its own engine and collects warnings in a list, with log output to stderr
// switched off.
class AnimatorStateMachine : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // The callback holds this, so the subscription has to end in TearDown, before the fixture
        // and its list are destroyed.
        logId_ = Log::Subscribe([this](LogType type, const std::string& message) {
            if (type == LogType::Warning) warnings_.push_back(message);
        });
    }
    void TearDown() override {
        Log::Unsubscribe(logId_);
        // The switch is static and outlives the fixture, so it is put back for the tests that run
        // later.
        Log::SetStderrEnabled(true);
    }

    /// An avatar driven by the project's own controller, loaded the way templates load it.
    Animator* Avatar() {
        Json nodes = Json::parse(R"([{"name": "Avatar", "components": [
            {"type": "Animator", "controller": "Animators/Avatar"}]}])");
        return SceneLoader::Build(nodes, "avatar.json", nullptr, true)
            .front()
            ->GetComponent<Animator>();
    }
    // Skips the scene loader: the controller is parsed from the given text and assigned directly.
    // A fault in the text would throw here.
    Animator* WithController(const std::string& json) {
        auto* a = GameObject::Create("Avatar")->AddComponent<Animator>();
        a->controller = AnimatorController::ParseText(json, "inline.controller.json");
        return a;
    }
    std::string State(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }

    // Declared first and so destroyed last of these members. As the log subscription is gone by
    // then, a message during its shutdown cannot reach the destroyed list.
    Engine engine_;
    std::vector<std::string> warnings_;
    int logId_ = 0;
};

// Runs the same jump with Move off and on; the state after the jump has to match Move.
TEST_F(AnimatorStateMachine, JumpTriggerPlaysJumpOnceThenReturnsToIdleOrRun) {
    struct Case {
        bool moving;
        const char* after;
    };
    for (const Case c : {Case{false, "Idle"}, Case{true, "Run"}}) {
        SCOPED_TRACE(c.after);
        Animator* a = Avatar();
        engine_.Step(1);
        a->SetBool("Move", c.moving);
        engine_.Step(1);
        ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.after));

        a->SetTrigger("Jump");
        EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"))
            << "transitions wait for the next update";
        engine_.Step(1);
        // The frame that takes the transition starts Jump at time 0 without advancing it, so the
        // 18 frames are counted from after this step.
        AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        ASSERT_TRUE(info.IsName("Jump"));
        EXPECT_FLOAT_EQ(info.length, 0.3f);
        EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);

        // 0.3 s is 18 frames of 1/60 s: the jump holds for 17 more frames and ends on the 18th
        engine_.Step(17);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
        // Each frame adds 1/18 of the state's length, so 17 frames give about 0.944. The tolerance
        // covers float rounding.
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 17.0f / 18.0f, 1e-4f);
        engine_.Step(1);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.after));

        // A trigger that was still set would start another jump at once, end it 18 frames later
        // and start one more, so frame 30 would fall inside a jump.
        engine_.Step(30);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(c.after))
            << "the trigger was consumed by the jump";
        // Removes this avatar so that the next round does not step it along with its own.
        Object::DestroyImmediate(a->gameObject());
    }
}

// Bools keep their value across frames, unlike a trigger, so Dance is still true when the jump
// ends and leads back to the dance.
TEST_F(AnimatorStateMachine, BoolsDriveRunIdleAndDance) {
    Animator* a = Avatar();
    engine_.Step(1);
    EXPECT_EQ(State(a), "Idle");
    EXPECT_TRUE(a->GetBool("Forward")) << "an empty stack counts as even";
    a->SetBool("Move", true);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Run");
    a->SetBool("Move", false);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Idle");
    a->SetBool("Dance", true);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Dance");
    a->SetTrigger("Jump");
    engine_.Step(1);
    EXPECT_EQ(State(a), "Jump");
    // Jump was entered at time 0 in the step before, so 18 more frames are exactly its 0.3 s.
    engine_.Step(18);
    EXPECT_EQ(State(a), "Dance") << "a jump during the dance returns to the dance";
}

// A disabled animator still records parameter changes, but takes no transition and gains no time.
TEST_F(AnimatorStateMachine, DisabledAnimatorKeepsItsStateAndParameters) {
    Animator* a = Avatar();
    engine_.Step(1);
    a->set_enabled(false);
    a->SetTrigger("Jump");
    engine_.Step(5);
    EXPECT_EQ(State(a), "Idle");
    // Only the single step before disabling counts; with the five later ones it would be 6/60.
    EXPECT_FLOAT_EQ(a->currentStateTime(), 1.0f / 60.0f) << "time does not advance while disabled";
    a->set_enabled(true);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Jump") << "the trigger set while disabled is still pending";
}

// The trigger is cleared before any update sees it, so no jump starts in the frames that follow.
TEST_F(AnimatorStateMachine, ResetTriggerCancelsAPendingTrigger) {
    Animator* a = Avatar();
    a->SetTrigger("Jump");
    a->ResetTrigger("Jump");
    engine_.Step(3);
    EXPECT_EQ(State(a), "Idle");
}

// Nine faulty calls give three warnings, one for each parameter name. A value of the wrong type is
// refused and not converted: setting Dance to 2.0 does not make the bool true.
TEST_F(AnimatorStateMachine, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Animator* a = Avatar();
    for (int i = 0; i < 3; ++i) {
        a->SetBool("Fly", true);
        a->SetTrigger("Move");  // a bool, not a trigger
        a->SetFloat("Dance", 2.0f);
    }
    EXPECT_FALSE(a->GetBool("Fly"));
    EXPECT_FALSE(a->GetBool("Move"));
    EXPECT_FALSE(a->GetBool("Dance"));
    engine_.Step(2);
    EXPECT_EQ(State(a), "Idle");
    // Fatal on a mismatch, because the next lines index into the list.
    ASSERT_EQ(warnings_.size(), 3u);
    EXPECT_NE(warnings_[0].find("'Fly'"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("'Avatar'"), std::string::npos) << warnings_[0];

    // With no controller at all, the repeated call adds one warning, from 3 to 4, and the step
    // adds none.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetBool("Move", true);
    bare->SetBool("Move", true);
    engine_.Step(1);
    EXPECT_EQ(warnings_.size(), 4u);
    // Having no state differs from having a state with an empty name: the name reads as empty, yet
    // IsName does not match it.
    EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName(""));
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
}

TEST_F(AnimatorStateMachine, ConditionsCompareNumbersAndAnyStateComesFirst) {
    // Walk's own Hurt transition is listed before the Any one, so reaching Flinch shows that Any
    // takes precedence over list order.
    Animator* a = WithController(R"({
        "parameters": [{"name": "Speed", "type": "float", "default": 0.5},
                       {"name": "Hits", "type": "int"},
                       {"name": "Hurt", "type": "trigger"}],
        "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Walk", "length": 1, "loop": true},
                   {"name": "Fall", "length": 0.5}, {"name": "Flinch", "length": 0.1}],
        "transitions": [
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "greater": 1}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "less": 1}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Hurt"}]},
            {"from": "Any", "to": "Flinch", "conditions": [{"parameter": "Hurt"}]},
            {"from": "Any", "to": "Fall", "conditions": [{"parameter": "Hits", "equals": 3}]},
            {"from": "Flinch", "to": "Walk", "exitTime": 1}
        ]})");
    // The default from the JSON can be read before the first step.
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Idle");
    a->SetFloat("Speed", 1.5f);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Walk");

    a->SetTrigger("Hurt");
    engine_.Step(1);
    EXPECT_EQ(State(a), "Flinch") << "the any-state transition wins over Walk's own";
    // Flinch lasts 0.1 s, which is six frames, and exitTime 1 leaves it at its end. Walk then
    // holds, since Hurt was used up and Speed is still 1.5.
    engine_.Step(6);
    EXPECT_EQ(State(a), "Walk");

    // A value of 2 must not meet the "equals 3" condition, which needs an exact match.
    a->SetInteger("Hits", 2);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Walk");
    a->SetInteger("Hits", 3);
    engine_.Step(1);
    EXPECT_EQ(State(a), "Fall");
    // Hits stays at 3, so the condition for Fall holds in all 60 frames. One second in a state of
    // 0.5 s brings normalizedTime to about 2, while restarting on every frame would keep it near
    // 0.
    engine_.Step(60);
    EXPECT_EQ(State(a), "Fall") << "an any-state transition does not restart its own target";
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f)
        << "a held end keeps counting";
}

// The state is read right after each assignment without a step, so a new controller has to take
// effect by the time of that read.
TEST_F(AnimatorStateMachine, ReplacingTheControllerRestartsFromItsDefaults) {
    Animator* a = Avatar();
    a->SetBool("Move", true);
    engine_.Step(2);
    ASSERT_EQ(State(a), "Run");
    a->controller = Resources::Load<AnimatorController>("Animators/Avatar");
    EXPECT_EQ(State(a), "Run") << "the same asset is no change";
    // Move exists in both controllers and was true in the old one, so reading false shows that
    // values are not carried over by name.
    a->controller = AnimatorController::ParseText(R"({"states": [{"name": "T", "length": 1}],
        "parameters": [{"name": "Move", "type": "bool"}]})",
                                                  "other");
    EXPECT_EQ(State(a), "T");
    EXPECT_FALSE(a->GetBool("Move"));
}

TEST_F(AnimatorStateMachine, FaultyControllersAreRejectedNamingFileAndMember) {
    // The valid part that many cases share; what they append to it holds the fault.
    const std::string states =
        R"("states": [{"name": "Idle", "length": 1}, {"name": "Jump", "length": 0.3}])";
    struct Case {
        std::string json;
        // Text the message must contain: the JSON path of the member at fault or, for text that
        // cannot be parsed, the complaint itself.
        const char* expected;
    };
    // A transition needs a condition or an exitTime. A bool condition must say what it compares
    // with, a trigger condition must not, and a number takes one comparison, not two. The default
    // 4294967296 is 2^32, too large for a 32-bit int.
    const std::vector<Case> cases = {
        {"{}", "states"},
        {R"({"states": []})", "states"},
        {"{" + states + R"(, "defaultState": "Run"})", "defaultState"},
        {R"({"states": [{"name": "Any", "length": 1}]})", "states[0].name"},
        {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
         "states[1].name"},
        {R"({"states": [{"name": "A", "length": -1}]})", "states[0].length"},
        {R"({"states": [{"name": "A"}]})", "states[0].length"},
        {"{" + states + R"(, "extra": 1})", "extra"},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
         "transitions[0].to"},
        {"{" + states + R"(, "transitions": [{"from": "Idle", "to": "Jump"}]})", "transitions[0]"},
        {"{" + states +
             R"(, "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Go"}]}]})",
         "transitions[0].conditions[0].parameter"},
        {"{" + states + R"(, "parameters": [{"name": "Go", "type": "bool"}],
            "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Go"}]}]})",
         "transitions[0].conditions[0]"},
        {"{" + states + R"(, "parameters": [{"name": "Go", "type": "trigger"}],
            "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Go", "equals": true}]}]})",
         "transitions[0].conditions[0].equals"},
        {"{" + states + R"(, "parameters": [{"name": "S", "type": "float"}],
            "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "S", "greater": 1, "less": 2}]}]})",
         "transitions[0].conditions[0]"},
        {"{" + states + R"(, "parameters": [{"name": "Go", "type": "flag"}]})",
         "parameters[0].type"},
        {"{" + states +
             R"(, "parameters": [{"name": "Go", "type": "bool"}, {"name": "Go", "type": "int"}]})",
         "parameters[1].name"},
        {"{" + states + R"(, "parameters": [{"name": "Go", "type": "trigger", "default": true}]})",
         "parameters[0].default"},
        {"{" + states + R"(, "parameters": [{"name": "N", "type": "int", "default": 4294967296}]})",
         "parameters[0].default"},
        {"not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::ParseText(c.json, "bad.controller.json");
            ADD_FAILURE() << "expected a load error";
        } catch (const SerializationError& e) {
            const std::string message = e.what();
            // A search from position 0 with rfind can match only at the start, so this checks that
            // the message begins with the file label.
            EXPECT_EQ(message.rfind("bad.controller.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

// A wrong controller path fails while the object is being built, not on the first step, and the
// message names component and field.
TEST_F(AnimatorStateMachine, MissingControllerPathIsALoadErrorOfTheTemplate) {
    Json nodes = Json::parse(
        R"([{"name": "Avatar", "components": [{"type": "Animator", "controller": "Animators/Nope"}]}])");
    try {
        SceneLoader::Build(nodes, "avatar.json", nullptr, true);
        ADD_FAILURE() << "expected a load error";
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("Animator.controller"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine

// Controllers filled in by code do not pass through ParseText, so the animator itself has to cope
// with a default state that does not exist.
TEST(AnimatorCodeBuiltControllers, OutOfRangeIndicesAreIgnoredNotRead) {
    engine::Log::SetStderrEnabled(false);
    engine::Engine engine;
    auto* animator = engine::GameObject::Create("Avatar")->AddComponent<engine::Animator>();
    auto empty = std::make_shared<engine::AnimatorController>();  // no state at all
    animator->controller = empty;
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    auto broken = std::make_shared<engine::AnimatorController>();
    broken->states.push_back({});
    // With one state, index 0 is the only valid one; 3 lies past the end.
    broken->defaultState = 3;
    animator->controller = broken;
    engine.Step(3);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName(""));
    engine::Log::SetStderrEnabled(true);
}

TEST(AnimatorCodeBuiltControllers, IntegerParametersKeepEveryValue) {
    engine::Engine engine;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({});
    engine::AnimatorController::Parameter count;
    count.name = "Count";
    count.type = engine::AnimatorController::ParameterType::Int;
    controller->parameters.push_back(count);
    auto* animator = engine::GameObject::Create("Avatar")->AddComponent<engine::Animator>();
    animator->controller = controller;
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so a parameter
    // stored as float would fail here. The smallest int is written as a subtraction because
    // 2147483648 does not fit in an int.
    for (int value : {0, -7, 16777217, 2147483647, -2147483647 - 1}) {
        animator->SetInteger("Count", value);
        EXPECT_EQ(animator->GetInteger("Count"), value);
    }
}
