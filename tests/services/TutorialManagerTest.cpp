/*
 * Runs a TutorialManager over steps that write their starts and stops to a shared journal, whose
 * order shows the control flow. A step's Stop raises its completion; the manager hears it, drops
 * that step from the list and starts the next one within the same call, so most checks need no
 * frame in between. The tests also cover repeated completions, steps that finish while starting, a
 * cleared list and a step that outlives its manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "services/tutorial/TutorialManager.h"

using namespace arena;

namespace {

/// Writes "start <name>" to the journal when started; `completeAtOnce` stops inside Start.
class JournalStep : public BaseTutorialStep {
public:
    // The journal is held by reference and must outlive the step; in these tests it belongs to the
    // fixture.
    JournalStep(std::string name, std::vector<std::string>& journal, bool completeAtOnce = false)
        : name_(std::move(name)), journal_(journal), completeAtOnce_(completeAtOnce) {}
    // The start is written before a possible Stop, so a step that completes at once still reads
    // "start a", "stop a".
    void Start() override {
        journal_.push_back("start " + name_);
        if (completeAtOnce_) Stop();
    }
    void Stop() override {
        journal_.push_back("stop " + name_);
        // Comes after the journal entry because it raises the completion, and the manager then
        // starts the next step inside this call. The other way round, "start b" would appear
        // before "stop a".
        BaseTutorialStep::Stop();
    }

private:
    std::string name_;
    std::vector<std::string>& journal_;
    bool completeAtOnce_;
};

// Creates the manager on its own object, with no registry, since the tutorial list needs none
// here.
class Tutorial : public ::testing::Test {
protected:
    Tutorial() { manager = engine::GameObject::Create("GM")->AddComponent<TutorialManager>(); }

    // The test and the manager share ownership of the step, so a test can still stop one that the
    // manager has already dropped.
    std::shared_ptr<JournalStep> Add(const std::string& name, bool completeAtOnce = false) {
        auto step = std::make_shared<JournalStep>(name, journal, completeAtOnce);
        manager->AddStep(step);
        return step;
    }

    engine::Engine engine;
    TutorialManager* manager = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

// A step stays at the head of the list while it runs and leaves it on completion, which is why
// three steps are still listed after the start.
TEST_F(Tutorial, StepsRunInListOrderEachAfterThePreviousCompleted) {
    auto first = Add("a");
    auto second = Add("b");
    auto third = Add("c");
    manager->StartTutorial();
    EXPECT_EQ(journal, std::vector<std::string>{"start a"});
    EXPECT_EQ(manager->currentStep(), first.get());
    engine.Step(5);
    EXPECT_EQ(journal, std::vector<std::string>{"start a"});  // waits for completion, however long
    EXPECT_EQ(manager->steps().size(), 3u);  // the running step stays listed

    // No engine step follows, so the next step has to start inside this call.
    first->Stop();
    EXPECT_EQ(manager->currentStep(), second.get());
    second->Stop();
    third->Stop();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start b", "stop b",
                                                 "start c", "stop c"}));
    EXPECT_TRUE(manager->steps().empty());
    EXPECT_EQ(manager->currentStep(), nullptr);
}

TEST_F(Tutorial, AnEmptyListStartsNothing) {
    manager->StartTutorial();
    engine.Step(2);
    EXPECT_EQ(manager->currentStep(), nullptr);
    EXPECT_TRUE(journal.empty());
}

// The journal gets a second "stop a", as JournalStep writes without checking, but the manager must
// have stopped listening by then.
TEST_F(Tutorial, ACompletionRaisedAgainIsNoLongerHeard) {
    auto first = Add("a");
    auto second = Add("b");
    manager->StartTutorial();
    first->Stop();
    first->Stop();  // raised again: must not drop the running step b
    EXPECT_EQ(manager->currentStep(), second.get());
    // Had the repeat been heard, b would have been dropped as if it had completed and the list
    // would be empty.
    EXPECT_EQ(manager->steps().size(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start b", "stop a"}));
}

// The calls nest: starting a completes it, which starts b, which completes and starts c, all
// before StartTutorial returns.
TEST_F(Tutorial, AStepThatCompletesWhileStartingStartsTheNextFromWithinThatCall) {
    Add("a", true);
    Add("b", true);
    auto last = Add("c");
    manager->StartTutorial();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start b", "stop b", "start c"}));
    // As the nested calls return, the outer ones must not set the current step back to a or b.
    EXPECT_EQ(manager->currentStep(), last.get());
    EXPECT_EQ(manager->steps().size(), 1u);
}

TEST_F(Tutorial, AStepOutlivingItsManagerCompletesHarmlessly) {
    auto first = Add("a");
    manager->StartTutorial();
    // Destroys the manager at once and not at the end of a frame, so the following Stop meets a
    // manager that is really gone. The step itself lives on through `first`.
    engine::Object::DestroyImmediate(manager->gameObject());
    first->Stop();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
}

TEST_F(Tutorial, ClearedStepsNeitherCompleteNorRunAndLaterStepsStartAfresh) {
    auto first = Add("a");
    Add("b");
    manager->StartTutorial();
    // Clearing does not stop the running step: "stop a" appears only once the test stops it by
    // hand, and b never starts.
    manager->ClearSteps();
    EXPECT_EQ(manager->currentStep(), nullptr);
    EXPECT_TRUE(manager->steps().empty());
    first->Stop();  // the dropped step's completion starts nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));

    auto fresh = Add("c");
    // Starting must work again after a clear, with no trace of the old running step in the way.
    manager->StartTutorial();
    EXPECT_EQ(manager->currentStep(), fresh.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a", "start c"}));
}
