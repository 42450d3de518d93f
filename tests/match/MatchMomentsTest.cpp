/*
 * Checks what accompanies a match's turning points: slow motion at the end, the tutorial's hints,
 * haptic pulses, the pop, shake and "KO" pop-up, and the connectivity log. The helpers cause real
 * game events rather than calling the services. FeedPart gives the user a part, KnockOutABot then
 * needs that part to beat a bot with none, and DropEveryBot wins the match without a knock-out by
 * the user. The managers, the profile data and the settings asset are shared with the running
 * game, so the tests build the rig first, then change settings and back ends, and only then start
 * the match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/platform/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/platform/Reachability.h"
#include "engine/resources/Resources.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/Character.h"
#include "game/FailWindow.h"
#include "game/GameDynamicDataContainer.h"
#include "game/Layers.h"
#include "game/MainMenuWindow.h"
#include "game/MatchEndSlowMotion.h"
#include "game/MatchFeedback.h"
#include "game/MatchMomentsSettings.h"
#include "game/MatchTutorial.h"
#include "game/Part.h"
#include "game/SampleSceneManager.h"
#include "game/WinWindow.h"
#include "match/MatchRig.h"
#include "services/haptics/IOsVibroManager.h"
#include "services/haptics/VibroManager.h"
#include "services/sdk/LocalAppEventsClient.h"
#include "services/sdk/LocalHapticsPlugin.h"
#include "services/sdk/SdkClients.h"
#include "services/slowmotion/SlowMotionManager.h"
#include "services/tutorial/TutorialManager.h"
#include "support/LogCapture.h"
#include "ui/UiManager.h"

using namespace arena;
using testsupport::MatchRig;

namespace {

// Where the profile lives that the tutorial reads and writes; its completed flag carries over from
// one match to the next.
GameDynamicDataContainer& Data() { return *GameManager::instance()->GetManager<GameDynamicDataContainer>(); }

/// The hint on screen: the panel's text while the panel shows, else empty.
std::string Hint() {
    engine::Transform* panel =
        GameObjectUtils::FindDescendentTransformByPathOnRootTransform(MatchTutorial::HINT_PANEL_PATH);
    EXPECT_NE(panel, nullptr);
    // "?" equals no hint a test expects, nor the empty string, so a missing panel cannot pass for
    // "no hint".
    if (!panel) return "?";
    engine::Transform* label = GameObjectUtils::FindDescendentTransform(panel, "Text");
    const std::string& text = label->GetComponent<engine::Text>()->text();
    // Checked on every reading, so each test that asks for the hint also proves that panel and
    // text change together.
    EXPECT_EQ(panel->gameObject()->activeSelf(), !text.empty()) << "the panel shows exactly while it has a hint";
    return panel->gameObject()->activeSelf() ? text : "";
}

int TutorialNotices() {
    // The calls can be read back only from the local client, which records them. With another kind
    // of client the cast gives null and the count stays 0.
    auto* client = dynamic_cast<LocalAppEventsClient*>(&SdkClients::Current().appEvents());
    int n = 0;
    if (client)
        for (const SdkCall& call : client->calls())
            if (call.name == "fb_mobile_tutorial_completion") ++n;
    return n;
}

/// Drags the stick from the lower middle of the screen, as a thumb would.
void Steer(MatchRig& rig) {
    // Each pointer change gets a frame of its own. Without the steps between them, press, move and
    // release would fall into one frame and there would be no drag to see. On a screen 1000 wide
    // and 500 high the press is at (500, 150) and the drag ends at (540, 150).
    const float x = engine::Screen::width() * 0.5f, y = engine::Screen::height() * 0.3f;
    rig.pointer().Press(x, y);
    rig.engine().Step();
    rig.pointer().MoveTo(x + 40.0f, y);
    rig.engine().Step();
    rig.pointer().Release();
    rig.engine().Step();
}

/// Puts a loose part inside the user's body, so the next step stacks it.
void FeedPart(MatchRig& rig) {
    // A failed ASSERT in this helper leaves only the helper; the calling test runs on.
    Character* user = rig.user();
    ASSERT_NE(user, nullptr);
    // The pick-up is recognised by the user's power rising above this value.
    const int before = user->Power();
    engine::Transform* level = GameObjectUtils::FindDescendentTransformByPathOnRootTransform("LevelContainer");
    for (engine::Transform* child : level->children()) {
        engine::GameObject* part = child->gameObject();
        // Loose means an active direct child of the level, on the part layer and with a Part
        // component; other children are passed over.
        if (!part->activeInHierarchy() || part->layer() != Layers::PART || !part->GetComponent<Part>()) continue;
        // The offset of 0.85 lifts the part from the user's origin into the body, where the two
        // touch.
        part->transform()->set_position(user->transform()->position() + engine::Vector3(0, 0.85f, 0));
        ASSERT_TRUE(rig.StepUntil([&] { return user->Power() > before; }, 30)) << "the part was not picked up";
        // One part for each call. Stopping here also matters because a pick-up may change the list
        // of children being walked.
        return;
    }
    FAIL() << "no loose part left";
}

/// Walks a bot with an empty stack into the user, who carries parts, so the user knocks it out.
void KnockOutABot(MatchRig& rig) {
    Character* user = rig.user();
    ASSERT_NE(user, nullptr);
    // The user must already carry something, so call FeedPart first in the same match. With both
    // stacks at 0 the user would have no larger stack to win with.
    ASSERT_GT(user->Power(), 0);
    for (Character* bot : rig.liveBots()) {
        // Only a bot without parts will do, as any user power above 0 then beats it.
        if (bot->Power() != 0) continue;
        // A handle turns empty when its object is destroyed. A plain pointer could not be tested
        // for that after the knock-out.
        engine::Handle<engine::GameObject> victim(bot->gameObject());
        bot->transform()->set_position(user->transform()->position() + engine::Vector3(0.4f, 0, 0));
        // Counts as knocked out whether the object was destroyed or only switched off.
        ASSERT_TRUE(rig.StepUntil([&] { return !victim || !victim->activeInHierarchy(); }, 30))
            << "the bot was not knocked out";
        return;
    }
    FAIL() << "no bot with an empty stack";
}

// The bots fall without the user touching them, so this wins the match but gives no knock-out
// pulse and completes no tutorial step.
void DropEveryBot(MatchRig& rig) {
    for (Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.liveBots().empty(); }, 10));
}

/// The running engine's MatchMoments asset, changed for one test and put back afterwards.
class MomentsSwitches {
public:
    // Loads the asset the game itself reads, so a change made through this object reaches the
    // running managers. Build it after the rig and before StartMatch; locals are destroyed in
    // reverse order, so the values are put back while the rig still exists.
    MomentsSwitches() : asset_(engine::Resources::Load<MatchMomentsSettings>(MatchMomentsSettings::RESOURCE)) {
        EXPECT_NE(asset_, nullptr);
        if (asset_) saved_ = *asset_;
    }
    ~MomentsSwitches() {
        // Copies the values back into the same object. Replacing the pointer would leave the
        // game's asset changed.
        if (asset_) *asset_ = saved_;
    }
    // Needs the asset to have loaded; a failed load is reported by the constructor, which does not
    // stop the test.
    MatchMomentsSettings& operator*() { return *asset_; }
    MatchMomentsSettings* operator->() { return asset_.get(); }

private:
    // Holding the asset keeps it loaded until the destructor has written to it.
    std::shared_ptr<MatchMomentsSettings> asset_;
    MatchMomentsSettings saved_;
};

}  // namespace

// Follows time scale and physics step through the whole beat. Frame limits are worked out from the
// settings at 60 frames a second, so other values in the asset need no change here.
TEST(MatchMoments, TheDecidingKnockOutEasesIntoSlowMotionHoldsAndEasesBack) {
    MatchRig rig;
    auto* slowMotion = GameManager::instance()->GetManager<SlowMotionManager>();
    // Read before the match, while nothing has slowed the game, to have a reference for both later
    // checks.
    const float defaultStep = slowMotion->defaultFixedDeltaTime();
    const auto settings = MatchMomentsSettings::Get();
    rig.StartMatch();

    // knock-outs that decide nothing leave the speed alone
    auto bots = rig.liveBots();
    for (size_t i = 1; i < bots.size(); ++i) MatchRig::DropOut(bots[i]);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.liveBots().size() == 1; }, 10));
    rig.engine().Step(30);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    MatchRig::DropOut(rig.liveBots().front());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<WinWindow>(); }, 10));
    const double realAtEnd = engine::Time::unscaledTime();
    const double gameAtEnd = engine::Time::time();
    // An ease-in of 0.25 s, for example, is 15 frames, and the two extra give a limit of 17.
    const int easeInFrames = static_cast<int>(std::ceil(settings->SlowMotionEaseInSeconds * 60)) + 2;
    ASSERT_TRUE(rig.StepUntil([] { return engine::Time::timeScale() <= SlowMotionManager::SLOW_MOTION_TIME_SCALE + 1e-5f; },
                              easeInFrames));
    // The physics step shrinks by the same factor as the time scale, so physics advances as often
    // per frame as at full speed.
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), defaultStep * SlowMotionManager::SLOW_MOTION_TIME_SCALE, 1e-6f);

    // held through the hold, then eased back to the default speed and step
    rig.engine().Step(static_cast<int>(settings->SlowMotionHoldSeconds * 60) - 4);
    // The steps stopped four frames short of the hold's end: a hold of 0.5 s is 30 frames, of
    // which 26 were run, so the game must still be fully slow.
    EXPECT_LE(engine::Time::timeScale(), SlowMotionManager::SLOW_MOTION_TIME_SCALE + 1e-5f);
    // Covers the four hold frames left, the ease-out and some slack. An ease-out of 0.4 s gives
    // (0.4 + 0.1) * 60 = 30 frames, plus 6 is 36.
    const int restFrames = static_cast<int>(std::ceil((settings->SlowMotionEaseOutSeconds + 0.1f) * 60)) + 6;
    ASSERT_TRUE(rig.StepUntil([] { return engine::Time::timeScale() == 1.0f; }, restFrames));
    // Compared exactly: the default has to be put back as it was, and a value scaled down and up
    // again could differ by rounding.
    EXPECT_EQ(engine::Time::fixedDeltaTime(), defaultStep);
    // Both clocks are measured from the same frame. If one real second has gone by, game time must
    // have moved by more than 0 but less than 0.75 s.
    const double real = engine::Time::unscaledTime() - realAtEnd;
    const double game = engine::Time::time() - gameAtEnd;
    EXPECT_GT(game, 0.0) << "game time runs on through the slow part";
    EXPECT_LT(game, real * 0.75) << "and it ran slowly";
}

// Leaving for the next match in the middle of the beat must end it, or the new match would begin
// slowed down.
TEST(MatchMoments, TheUsersKnockOutSlowsTheGameAndTheNextMatchStartsAtNormalSpeed) {
    MatchRig rig;
    // The component sits on the GameManager's own object, which stays when the level is reloaded,
    // so the pointer is still good in the second half.
    auto* beat = GameManager::instance()->gameObject()->GetComponent<MatchEndSlowMotion>();
    ASSERT_NE(beat, nullptr);
    rig.StartMatch();
    MatchRig::DropOut(rig.user());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<FailWindow>(); }, 10));
    // Below half speed the beat is well under way, so the click that follows really interrupts it.
    ASSERT_TRUE(rig.StepUntil([] { return engine::Time::timeScale() < 0.5f; }, 30));
    ASSERT_TRUE(beat->playing());

    // the player does not wait for the beat: the next match is loaded while it is slow
    rig.Click(rig.ContinueButtonOf(typeid(FailWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    rig.engine().Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(beat->playing());
    rig.StartMatch();
    // A beat that had only been paused by the reload would show itself within this second of play.
    rig.engine().Step(60);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// steps() holds what is still to do, the current step included: three at the start, two after
// steering, still two after one pick-up of the two asked for, and none after the knock-out.
TEST(MatchMoments, AFreshProfileLearnsOnTheRealEventsAndTheTutorialCompletesOnce) {
    MatchRig rig;
    ASSERT_FALSE(Data().Tutorial.IsComplete()) << "a first start begins the tutorial undone";
    auto* tutorial = GameManager::instance()->GetManager<TutorialManager>();
    EXPECT_EQ(Hint(), "") << "no hint behind the main menu";
    rig.StartMatch();
    EXPECT_EQ(tutorial->steps().size(), 3u);
    EXPECT_EQ(Hint(), "Press anywhere and drag to steer");

    // picking up parts before the step that asks for it does not count for it
    FeedPart(rig);
    // The extra frame lets the tutorial act on the event before the hint is read.
    rig.engine().Step();
    EXPECT_EQ(Hint(), "Press anywhere and drag to steer");
    Steer(rig);
    rig.engine().Step();
    EXPECT_EQ(Hint(), "Pick up 2 parts: they stack on your head");
    FeedPart(rig);
    rig.engine().Step();
    EXPECT_EQ(tutorial->steps().size(), 2u) << "one pick-up of two";
    FeedPart(rig);
    rig.engine().Step();
    EXPECT_EQ(Hint(), "Run into a rival with a smaller stack to knock it out");
    // Two of three steps are done; neither the completed flag nor the notice may come before the
    // last.
    EXPECT_FALSE(Data().Tutorial.IsComplete());
    EXPECT_EQ(TutorialNotices(), 0);

    // The three parts fed above give the user the larger stack this needs.
    KnockOutABot(rig);
    rig.engine().Step(5);
    EXPECT_TRUE(Data().Tutorial.IsComplete());
    EXPECT_TRUE(tutorial->steps().empty());
    EXPECT_EQ(Hint(), "");
    // The completed flag must reach the stored profile and not only the object in memory, as the
    // next start reads it from there.
    EXPECT_EQ(engine::Application::Store().GetString("tutorial"), "{\"_isComplete\":true}");
    EXPECT_EQ(TutorialNotices(), 1);

    // the next match of the same profile runs no tutorial and sends nothing again
    DropEveryBot(rig);
    rig.Click(rig.ContinueButtonOf(typeid(WinWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    rig.StartMatch();
    EXPECT_TRUE(tutorial->steps().empty());
    // The new match's user has to carry a part before KnockOutABot will run.
    FeedPart(rig);
    KnockOutABot(rig);  // would have completed a tutorial
    rig.engine().Step(5);
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(TutorialNotices(), 1);
}

// Progress is kept per match and only completion is kept in the profile. One step is done here
// before the loss, and the next match still begins with all three.
TEST(MatchMoments, AMatchLostDuringTheTutorialStartsItAgainNextMatchAndAReturningProfileNeverSeesIt) {
    MatchRig rig;
    auto* tutorial = GameManager::instance()->GetManager<TutorialManager>();
    rig.StartMatch();
    Steer(rig);
    rig.engine().Step();
    // Steering is done, so there is partial progress for the loss to throw away.
    ASSERT_EQ(tutorial->steps().size(), 2u);
    MatchRig::DropOut(rig.user());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<FailWindow>(); }, 10));
    EXPECT_TRUE(tutorial->steps().empty()) << "the lost match's steps are dropped";
    EXPECT_EQ(tutorial->currentStep(), nullptr);
    EXPECT_EQ(Hint(), "");
    EXPECT_FALSE(Data().Tutorial.IsComplete());

    rig.Click(rig.ContinueButtonOf(typeid(FailWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    rig.StartMatch();
    EXPECT_EQ(tutorial->steps().size(), 3u) << "from the first step again";
    EXPECT_EQ(Hint(), "Press anywhere and drag to steer");

    // a profile whose tutorial is done (as a returning one loads it) gets none
    DropEveryBot(rig);
    // Set between the win and Continue, so that the next match finds the tutorial done. The flag
    // alone sends no completion notice, hence the count of 0 at the end.
    Data().Tutorial.set_IsComplete(true);
    rig.Click(rig.ContinueButtonOf(typeid(WinWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    rig.StartMatch();
    EXPECT_TRUE(tutorial->steps().empty());
    EXPECT_EQ(Hint(), "");
    EXPECT_EQ(TutorialNotices(), 0);
}

// Reads the pulses as one list over two matches, so an extra pulse anywhere shifts the list or its
// length.
TEST(MatchMoments, HapticPulsesAtPickUpKnockOutWinAndFail) {
    auto plugin = std::make_shared<LocalHapticsPlugin>();
    MatchRig rig;
    // The recording plugin is put in place before the back end that plays through it is chosen,
    // and both before the first event of the match.
    SdkClients::Current().SetHaptics(plugin);
    GameManager::instance()->GetManager<VibroManager>()->UseBackend<IOsVibroManager>();
    rig.StartMatch();
    FeedPart(rig);
    KnockOutABot(rig);
    // One light pulse for the part and one heavy for the rival, in the order they happened.
    EXPECT_EQ(plugin->pulses(), (std::vector<std::string>{"impact/light", "impact/heavy"}));
    DropEveryBot(rig);
    // the bots' knock-outs by the floor are not the user's
    EXPECT_EQ(plugin->pulses(), (std::vector<std::string>{"impact/light", "impact/heavy", "notification/success"}));

    rig.Click(rig.ContinueButtonOf(typeid(WinWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    rig.StartMatch();
    MatchRig::DropOut(rig.user());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<FailWindow>(); }, 10));
    EXPECT_EQ(plugin->pulses().back(), "notification/error");
    // The second match adds one pulse only: the user's own fall gives the error pulse and no heavy
    // one, so the total goes from 3 to 4.
    EXPECT_EQ(plugin->pulses().size(), 4u);
}

// A part landing on the user's stack pops its visual and settles back; knocking a rival out
// shakes the picture and leaves a "KO" that rises and goes. The shake is in the drawn picture
// only: between frames, where the game and the autopilot look, the camera stands where the
// rig put it.
TEST(MatchMoments, FeedbackPopsShakesOnlyTheDrawnPictureAndPopsUpTheKnockOut) {
    MatchRig rig;
    auto* feedback = GameManager::instance()->gameObject()->GetComponent<MatchFeedback>();
    ASSERT_NE(feedback, nullptr);
    rig.StartMatch();

    // Returns in the frame the part was stacked, so the scale read just below is still the
    // enlarged one.
    FeedPart(rig);
    engine::Transform* visual = rig.user()->parts().front()->GetComponentInChildren<engine::Renderer>()->transform();
    const float popped = visual->localScale().y;
    rig.engine().Step(30);
    const float rest = visual->localScale().y;
    // At a resting height of 1.0 the scale right after the pick-up has to be above 1.1.
    EXPECT_GT(popped, rest * 1.1f) << "the new part pops";
    EXPECT_FALSE(feedback->shaking()) << "a pick-up does not shake";

    // what the renderer sees, from a hook between the shake's two
    engine::Vector3 drawnAt;
    // The hook takes the renderer's own place in the render phase, after the shake has moved the
    // camera and before it is moved back. It writes to a local by reference, so no frame may run
    // once this test's scope has ended.
    engine::World::Current().AddHook(engine::LoopPhase::Render, engine::RenderSystem::kHookOrder, [&] {
        if (auto* camera = engine::Camera::main()) drawnAt = camera->transform()->position();
    });
    // The brain's current view is where the camera rig wants the camera, with no shake in it.
    auto* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    KnockOutABot(rig);
    EXPECT_TRUE(feedback->shaking());
    int shakenFrames = 0;
    // Each frame is looked at twice: between frames the camera must match the brain's view to
    // 1e-5, while the position seen during drawing must be off by more than 0.01.
    for (int i = 0; i < 10; ++i) {
        rig.engine().Step();
        const engine::Vector3 between = engine::Camera::main()->transform()->position();
        EXPECT_LT(engine::Vector3::Distance(between, brain->currentView().position), 1e-5f) << "frame " << i;
        if (engine::Vector3::Distance(drawnAt, between) > 0.01f) ++shakenFrames;
    }
    // Two of the ten frames may miss, since a shake can pass close to its centre.
    EXPECT_GE(shakenFrames, 8) << "the drawn picture shakes";

    // Searches the scene's root objects afresh on each call, so a pop-up that has been destroyed
    // is simply not found and no pointer to it is kept.
    auto popUps = [] {
        std::vector<engine::TextMesh*> found;
        for (engine::GameObject* root : engine::World::Current().activeScene()->GetRootGameObjects())
            if (root->name() == "KnockOutPopUp")
                if (auto* label = root->GetComponent<engine::TextMesh>()) found.push_back(label);
        return found;
    };
    ASSERT_EQ(popUps().size(), 1u);
    EXPECT_EQ(popUps()[0]->text(), "KO");
    // The shake is waited out first and the pop-up after it; the pop-up may last longer, so it has
    // the larger limit.
    ASSERT_TRUE(rig.StepUntil([&] { return !feedback->shaking(); }, 60)) << "the shake dies away";
    ASSERT_TRUE(rig.StepUntil([&] { return popUps().empty(); }, 120)) << "the pop-up goes";
}

// Runs a pick-up and a win, which in the other tests give pulses and slow motion, with all three
// switches off.
TEST(MatchMoments, SwitchedOffInTheAssetNothingHappens) {
    auto plugin = std::make_shared<LocalHapticsPlugin>();
    MatchRig rig;
    // Has to come after the rig, whose engine loads the asset, and before StartMatch, where the
    // tutorial would begin.
    MomentsSwitches switches;
    switches->SlowMotion = false;
    switches->Tutorial = false;
    switches->Haptics = false;
    SdkClients::Current().SetHaptics(plugin);
    GameManager::instance()->GetManager<VibroManager>()->UseBackend<IOsVibroManager>();
    rig.StartMatch();
    EXPECT_TRUE(GameManager::instance()->GetManager<TutorialManager>()->steps().empty());
    FeedPart(rig);
    DropEveryBot(rig);
    // Long enough for an ease-in to have moved the time scale off 1 if the beat had started.
    rig.engine().Step(20);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(plugin->pulses().empty());
    EXPECT_FALSE(Data().Tutorial.IsComplete());
}

// Only a change between reachable and unreachable is logged. The kind of network does not matter,
// and a state that lasts is not repeated.
TEST(MatchMoments, ConnectivityChangesAreLoggedOnceEach) {
    engine::NetworkReachability network = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // The source reads the local variable on every query, so assigning to it is all a test step
    // needs. It refers to that variable, and so must be removed before the variable goes.
    engine::Reachability::SetSource([&network] { return network; });
    // Starts before the rig is built, so that a message logged during start-up is caught too.
    testsupport::LogCapture log;
    auto count = [&log](const std::string& text) {
        int n = 0;
        for (const auto& line : log.lines) n += line.message == text ? 1 : 0;
        return n;
    };
    {
        // The rig has a block of its own, so the game is gone before the source is taken away.
        MatchRig rig;
        rig.engine().Step(5);
        // The first state found counts as a change and is logged once, even after five frames.
        EXPECT_EQ(count("Connectivity: a network is reachable"), 1);
        network = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
        rig.engine().Step(5);
        EXPECT_EQ(count("Connectivity: a network is reachable"), 1) << "still reachable: no change";
        network = engine::NetworkReachability::NotReachable;
        rig.engine().Step(5);
        EXPECT_EQ(count("Connectivity: no network is reachable"), 1);
        rig.engine().Step(5);
        EXPECT_EQ(count("Connectivity: no network is reachable"), 1);
    }
    // Back to no test source, so later tests do not call a function whose variable is gone.
    engine::Reachability::SetSource(nullptr);
}
