/*
 * Plays matches from the main menu to the result screen and back through MatchRig, and checks what
 * the director, the windows, the cameras, the stored level index and the level events say at each
 * stage. Every test builds its own rig, which waits behind the main menu; StartMatch begins play,
 * DropOut puts characters out, and StepUntil runs frames until its condition holds or its frame
 * limit is used up. Tests that need another level index or bot count write it into the shared
 * containers first and then restart the level, so that the new match is prepared from it.
 * Announcements has to be subscribed before the knock-out whose outcome it records.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <typeindex>
#include <vector>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/BotController.h"
#include "game/Character.h"
#include "game/FailWindow.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"
#include "game/MainMenuWindow.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "game/StartWindow.h"
#include "game/UserController.h"
#include "game/WinWindow.h"
#include "match/MatchRig.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/ScreenClick.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/Application.h"
#include "services/gif/GifManager.h"
#include "ui/BlockWindow.h"
#include "ui/UiManager.h"

using namespace arena;
using testsupport::MatchRig;

namespace {

// The label is found by its path from a scene root, not through the menu window, so the win test
// can still read it after that window has closed. A missing label fails the test and gives -1,
// which no expected count equals. The text must begin with a number, as std::stoi throws
// otherwise.
int CountLabel() {
    engine::Transform* t =
        GameObjectUtils::FindDescendentTransformByPathOnRootTransform("MainMenu.CharactersCountPanel.CharactersCount");
    EXPECT_NE(t, nullptr);
    return t ? std::stoi(t->GetComponent<engine::Text>()->text()) : -1;
}

// Looked up anew on each call, so no test holds a container longer than the rig it belongs to.
GameDynamicDataContainer& Data() { return *GameManager::instance()->GetManager<GameDynamicDataContainer>(); }
GameStaticDataContainer& Static() { return *GameManager::instance()->GetManager<GameStaticDataContainer>(); }

// A window without a "Canvas" child gives -1, which differs from the orders the tests expect, 500
// and 600.
int SortingOrderOf(engine::GameObject* window) {
    auto* t = GameObjectUtils::FindDescendentTransform(window->transform(), "Canvas");
    return t ? t->GetComponent<engine::Canvas>()->sortingOrder : -1;
}

// A character without an animator counts as not dancing, so the caller gets a failed expectation
// and not a null access.
bool Dancing(Character* c) {
    auto* animator = c->GetComponentInChildren<engine::Animator>();
    return animator && animator->GetBool(Character::DANCE);
}

/// The director's end-of-match announcements, each with whether its steps had run by then (the
/// result screen open and the publisher's level-finish event sent).
struct Announcements {
    // Taken inside the callback, because by the time a test looks, the director's steps have run
    // anyway and their order could no longer be told.
    struct Seen {
        MatchOutcome outcome;
        bool stepsDone;
    };
    // Keeps every announcement in order, so a second one for the same match shows up in Only().
    std::vector<Seen> seen;

    // The callback holds this object and the rig by address. An Announcements must therefore stay
    // where it was built, uncopied, and must still exist whenever the director can announce.
    explicit Announcements(MatchRig& rig) {
        rig.director().OnMatchEnded.Subscribe([this, &rig](const MatchOutcome& outcome) {
            const auto events = rig.LevelEvents();
            const bool screen = rig.ui().HasWindow<WinWindow>() || rig.ui().HasWindow<FailWindow>();
            // rfind with position 0 is a prefix test: "level_finish level=1 result=win" passes and
            // "level_start level=1" does not. The empty check comes first because back() needs an
            // element.
            seen.push_back({outcome, screen && !events.empty() && events.back().rfind("level_finish", 0) == 0});
        });
    }
    /// The only announcement; fails the test when there is not exactly one.
    const MatchOutcome& Only() const {
        // EXPECT and not ASSERT, since a fatal gtest assertion can only stand in a function
        // returning void.
        EXPECT_EQ(seen.size(), 1u);
        // Gives the returned reference something to refer to when nothing was announced; the
        // caller's comparisons then run against an empty outcome. It is static so that it outlives
        // the call.
        static const MatchOutcome none;
        if (seen.empty()) return none;
        EXPECT_TRUE(seen.front().stepsDone) << "announced after the director's own steps";
        return seen.front().outcome;
    }
};

}  // namespace

// Checks the state a match is prepared in before anyone presses Continue: characters placed and
// named but their controllers off, the arena sized, the parts dropped and the menu camera live.
TEST(MatchFlow, ThePreparedMatchWaitsBehindTheMainMenu) {
    MatchRig rig;
    const int bots = static_cast<int>(Static().GameParams.BotsCount);
    ASSERT_EQ(rig.director().bots().size(), static_cast<size_t>(bots));
    EXPECT_EQ(rig.OpenWindowNames(), std::vector<std::string>{"MainMenuWindow"});
    // The count includes the user, hence one more than the bots.
    EXPECT_EQ(CountLabel(), bots + 1);
    ASSERT_NE(rig.user(), nullptr);
    EXPECT_EQ(rig.user()->Name(), "You");
    EXPECT_FALSE(rig.user()->GetComponent<UserController>()->enabled());
    for (Character* bot : rig.liveBots()) {
        EXPECT_FALSE(bot->GetComponent<BotController>()->enabled());
        EXPECT_FALSE(bot->Name().empty());
        EXPECT_NEAR(bot->transform()->position().y, 0.0f, 0.5f);  // standing on the floor
    }
    // the arena is sized from the match parameters
    const auto size = Static().GameParams.LevelSize;
    // The pieces follow the level size by different rules. With a width of 20 the floor's x scale
    // is 2, the left border stands at x = -10, and the top border is scaled to 21, one unit longer
    // than the width.
    auto* container = GameObjectUtils::FindDescendentTransformByPathOnRootTransform("LevelContainer");
    EXPECT_EQ(GameObjectUtils::FindDescendentTransform(container, "Floor")->localScale(),
              engine::Vector3(size.x / 10, 1, size.y / 10));
    EXPECT_EQ(GameObjectUtils::FindDescendentTransform(container, "LeftBorder")->localPosition(),
              engine::Vector3(-size.x / 2, 0, 0));
    EXPECT_EQ(GameObjectUtils::FindDescendentTransform(container, "TopBorder")->localScale(),
              engine::Vector3(size.x + 1, 1, 1));
    // twenty parts dropped from whole-number heights 5..9
    int parts = 0;
    for (engine::Transform* child : container->children())
        if (child->gameObject()->CompareTag("Part")) ++parts;
    EXPECT_EQ(parts, SampleSceneManager::PARTS_COUNT);
    // The camera target is already the user while the menu shows, though the live camera is still
    // the menu's own.
    EXPECT_EQ(rig.cameras().CameraTarget(), rig.director().userCharacter());
    EXPECT_TRUE(rig.StepUntil([&] { return rig.LiveCameraName() == "MainMenuVirtualCamera"; }, 5));
}

TEST(MatchFlow, NoTwoCharactersOfAMatchShareAName) {
    MatchRig rig(1);  // a seed that used to draw one name for two bots
    // The set starts with the user's name, so a bot called "You" fails as well. insert(...).second
    // is false when the name was already there.
    std::set<std::string> names{rig.user()->Name()};
    for (Character* bot : rig.liveBots()) EXPECT_TRUE(names.insert(bot->Name()).second) << bot->Name() << " twice";
}

TEST(MatchFlow, ContinueStartsTheMatchUnderTheStartBanner) {
    MatchRig rig;
    rig.StartMatch();
    // The controllers that were off behind the menu are switched on by the start, the user's and
    // the bots' alike.
    EXPECT_TRUE(rig.user()->GetComponent<UserController>()->enabled());
    for (Character* bot : rig.liveBots()) EXPECT_TRUE(bot->GetComponent<BotController>()->enabled());
    // the banner opened before the menu began to close
    EXPECT_EQ(rig.OpenWindowNames(), std::vector<std::string>{"StartWindow"});
    EXPECT_TRUE(rig.StepUntil([&] { return rig.LiveCameraName() == "GameVirtualCamera"; }, 5)) << rig.LiveCameraName() << " asked " << rig.cameras().currentCameraName().value_or("-");
    EXPECT_EQ(rig.LevelEvents(), std::vector<std::string>{"level_start level=1"});
    // the banner closes itself after 4 s of game time
    EXPECT_TRUE(rig.StepUntil([&] { return !rig.ui().HasWindow<StartWindow>(); }, 60 * 4 + 5));
}

TEST(MatchFlow, TheUserWinsWhenEveryBotIsOutAndContinueLoadsTheNextLevel) {
    MatchRig rig;
    // Subscribed before any bot drops, or the announcement would already have gone by.
    Announcements announced(rig);
    rig.StartMatch();
    for (Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
    // The knock-outs get up to ten frames to take effect; the result is looked at only once no bot
    // is left.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.liveBots().empty(); }, 10));
    ASSERT_TRUE(rig.ui().HasWindow<WinWindow>());
    EXPECT_EQ(announced.Only().Result, MatchOutcome::Kind::Win);
    EXPECT_EQ(announced.Only().Winner, rig.user()->gameObject());
    EXPECT_EQ(announced.Only().LevelIndex, 0) << "the index played, not the advanced one";
    EXPECT_EQ(rig.director().KnockOuts(), static_cast<int>(Static().GameParams.BotsCount));
    EXPECT_FALSE(rig.ui().HasWindow<StartWindow>());
    // Only the user is left in the count.
    EXPECT_EQ(CountLabel(), 1);
    // One win shows three numberings: the announcement carries index 0, the stored index has
    // already moved on to 1, and the event and the title count from one and say level 1.
    EXPECT_EQ(Data().God().CurrentLevelIndex(), 1);
    EXPECT_TRUE(Dancing(rig.user()));
    // The winner dances and can no longer be steered.
    EXPECT_FALSE(rig.user()->GetComponent<UserController>()->enabled());
    EXPECT_TRUE(rig.StepUntil([&] { return rig.LiveCameraName() == "WinVirtualCamera"; }, 5));
    EXPECT_EQ(rig.LevelEvents(), (std::vector<std::string>{"level_start level=1", "level_finish level=1 result=win"}));
    // the title names the level just completed, counted from 1
    auto* title = GameObjectUtils::FindDescendentTransform(rig.ui().windows().back()->transform(), "Title");
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "Level 1\nCOMPLETED");

    // Continue must load a fully prepared next match: the bots are back in full number, and the
    // stored index is still 1, so loading does not advance it a second time.
    rig.Click(rig.ContinueButtonOf(typeid(WinWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    EXPECT_EQ(rig.director().bots().size(), Static().GameParams.BotsCount);
    EXPECT_EQ(Data().God().CurrentLevelIndex(), 1);
    EXPECT_EQ(rig.user()->Name(), "You");
}

// Follows one GIF from the click on the win screen to the folder it lies in: the block window
// covers the screen during the save, the label then names the file, and a click on the label opens
// the folder.
TEST(MatchFlow, TheWinScreenSavesTheMatchGifBehindTheWaitWindowAndSaysWhereItWent) {
    MatchRig rig;
    engine::RenderSystem::Get().Attach(engine::RenderDevice::CreateNull());  // the recorder's path
    rig.StartMatch();
    // A condition that is never true makes StepUntil run all 120 frames.
    rig.StepUntil([] { return false; }, 120);  // two seconds of play are recorded
    for (Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<WinWindow>(); }, 10));
    // Taken before the click, while the win screen is the last in the list; the block window
    // opened by the click is a window too, so back() could mean another one later.
    engine::GameObject* screen = rig.ui().windows().back();
    auto* button = GameObjectUtils::FindDescendentTransform(screen->transform(), "SaveGifButton");
    ASSERT_NE(button, nullptr);
    rig.Click(button->gameObject());
    EXPECT_TRUE(rig.ui().HasWindow<BlockWindow>());
    auto* label = GameObjectUtils::FindDescendentTransform(screen->transform(), "GifSaved")->GetComponent<engine::Text>();
    rig.StepUntil([] { return false; }, 2);  // the save prepares its frames
    // The frames stepped just before let the save get under way, so there is something to wait for
    // here. The label is filled in by later frames, which is why its text is waited for
    // separately.
    FindManager<GifManager>()->currentRecorder()->WaitForSaves();
    // the hand-back waits in game time, which the win's slow-motion beat stretches
    ASSERT_TRUE(rig.StepUntil([&] { return !label->text().empty(); }, 240));
    EXPECT_FALSE(rig.ui().HasWindow<BlockWindow>());
    const std::string saved = FindManager<GifManager>()->lastSavedGifName();
    EXPECT_EQ(label->text(), "GIF saved to " + saved + " - click here to open its folder");
    // The saved name is a whole path, so its parent can be compared with the gifs folder under the
    // persistent data path.
    EXPECT_EQ(std::filesystem::path(saved).parent_path(), engine::Application::persistentDataPath() / "gifs");
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    // the line opens the folder through the platform's opener, as a URL of the path we made
    std::vector<std::string> opened;
    // The opener writes into a local vector by reference, so it has to be taken off again before
    // this test ends. It also keeps a real file browser from opening.
    engine::Application::SetURLOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // the block window's shield fades out before the screen takes the pointer again
    const engine::Vector2 line = testsupport::ScreenCentre(*label->gameObject()->GetComponent<engine::RectTransform>());
    // The raycast answers with the label only when nothing above it takes the pointer. A click
    // sent earlier would land on the fading shield and open nothing.
    ASSERT_TRUE(rig.StepUntil([&] { return engine::EventSystem::Raycast(line) == label; }, 600));
    rig.Click(label->gameObject());
    engine::Application::SetURLOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{engine::Application::FolderURL(std::filesystem::path(saved).parent_path())});
    // Takes off the null device attached at the top of the test.
    engine::RenderSystem::Get().Detach();
}

// A lost match goes on among the bots. The result screen and the announcement come at once, the
// camera has no target for about a second, and then it follows a bot that no other outranks in
// power.
TEST(MatchFlow, TheUserLosesAndTheObserverFollowsTheStrongestBotOneSecondLater) {
    MatchRig rig;
    Announcements announced(rig);
    rig.StartMatch();
    MatchRig::DropOut(rig.user());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<FailWindow>(); }, 10));
    EXPECT_FALSE(rig.ui().HasWindow<StartWindow>());
    EXPECT_EQ(Data().God().CurrentLevelIndex(), 0);
    EXPECT_EQ(announced.Only().Result, MatchOutcome::Kind::Fail);
    // Several bots are still in, so there is no winner to name yet.
    EXPECT_EQ(announced.Only().Winner, nullptr) << "the bots fight on";
    EXPECT_EQ(announced.Only().LevelIndex, 0);
    // The event spells the result "loose"; the test pins that exact text.
    EXPECT_EQ(rig.LevelEvents(), (std::vector<std::string>{"level_start level=1", "level_finish level=1 result=loose"}));
    // no switch before a second of game time has passed (the knock-out's slow motion stretches
    // it over more frames)
    const double knockedOutAt = engine::Time::time();
    // Together with the check at 1.15 s this brackets the one-second delay: no target up to 0.9 s,
    // a target by 1.15 s. The limit of 600 frames ends the loop even if game time should stand
    // still.
    for (int frame = 0; frame < 600 && engine::Time::time() - knockedOutAt < 0.9; ++frame) {
        rig.engine().Step();
        ASSERT_EQ(rig.cameras().CameraTarget(), nullptr) << "at " << engine::Time::time() - knockedOutAt << " s";
    }
    ASSERT_TRUE(rig.StepUntil([&] { return engine::Time::time() - knockedOutAt >= 1.15; }, 600));
    ASSERT_NE(rig.cameras().CameraTarget(), nullptr);
    EXPECT_EQ(rig.cameras().currentCameraName().value_or(""), "ObserverVirtualCamera");
    Character* followed = rig.cameras().CameraTarget()->GetComponent<Character>();
    // At least as strong, not stronger, because bots may tie in power.
    for (Character* bot : rig.liveBots()) EXPECT_GE(followed->Power(), bot->Power());

    rig.Click(rig.ContinueButtonOf(typeid(FailWindow)));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    // A loss leaves the stored index alone, so the same level is played again.
    EXPECT_EQ(Data().God().CurrentLevelIndex(), 0);
}

// When the user falls with a single bot left, that bot wins on the spot: it dances, its controller
// is off, and the win camera goes to it without the observer camera coming between.
TEST(MatchFlow, TheUsersKnockOutThatLeavesOneBotEndsTheMatchForThatBot) {
    MatchRig rig;
    rig.StartMatch();
    auto bots = rig.liveBots();
    // Starts at 1 so that the first bot stays in.
    for (size_t i = 1; i < bots.size(); ++i) MatchRig::DropOut(bots[i]);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.liveBots().size() == 1; }, 10));
    Character* last = rig.liveBots().front();
    // Subscribing this late is enough, since the drop-outs so far decided nothing and the user's
    // own is still to come.
    Announcements announced(rig);
    MatchRig::DropOut(rig.user());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<FailWindow>(); }, 10));
    EXPECT_EQ(announced.Only().Result, MatchOutcome::Kind::Fail);
    EXPECT_EQ(announced.Only().Winner, last->gameObject()) << "the user's knock-out ended the match for that bot";
    // The match has a winner, yet for the user it is a loss, so the fail screen is the one shown.
    EXPECT_FALSE(rig.ui().HasWindow<WinWindow>());
    EXPECT_TRUE(Dancing(last)) << last->Name() << " " << (last->GetComponentInChildren<engine::Animator>() != nullptr) << " alive " << last->gameObject()->activeInHierarchy();
    EXPECT_FALSE(last->GetComponent<BotController>()->enabled());
    EXPECT_EQ(rig.cameras().CameraTarget(), last->gameObject());
    EXPECT_EQ(rig.cameras().currentCameraName().value_or(""), "WinVirtualCamera");
    // the pending observer switch was cancelled
    rig.engine().Step(90);
    EXPECT_EQ(rig.cameras().currentCameraName().value_or(""), "WinVirtualCamera");
}

// Sorting orders go by place in the stack, with 500 for the bottom window and 100 more for the
// next.
TEST(MatchFlow, WindowsStackInOpeningOrderWithTheirSortingOrders) {
    MatchRig rig;
    rig.StartMatch();
    MatchRig::DropOut(rig.user());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<FailWindow>(); }, 10));
    // the menu and the banner have gone; the fail screen is the only one, at the bottom order
    auto windows = rig.ui().windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(SortingOrderOf(windows[0]), 500);
    // The argument is the place in the stack. At 0 the banner goes underneath the fail screen: the
    // banner takes 500 and the fail screen moves up from 500 to 600.
    rig.ui().OpenWindow<StartWindow>(0);
    // The local list is a copy taken before the banner opened, so it has to be read again.
    windows = rig.ui().windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->name(), "StartWindow");
    EXPECT_EQ(SortingOrderOf(windows[0]), 500);
    EXPECT_EQ(SortingOrderOf(windows[1]), 600);
}

// Starts from an index other than 0, which tells the played index, the stored one and the reported
// level apart: 7 is played, 8 is stored, and the event counts from one and says level 8.
TEST(MatchFlow, LevelIndexSevenIsCompletedAsSevenAndStoredAsEight) {
    MatchRig rig;
    // With the first menu closed, the wait below is met by the menu that the restarted level
    // opens.
    rig.ui().CloseWindow<MainMenuWindow>();
    Data().God().set_CurrentLevelIndex(7);
    rig.director().RestartLevel();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>() && rig.director().inited(); }, 10));
    Announcements announced(rig);
    rig.StartMatch();
    for (Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<WinWindow>(); }, 10));
    EXPECT_EQ(Data().God().CurrentLevelIndex(), 8);
    EXPECT_EQ(announced.Only().LevelIndex, 7);
    EXPECT_EQ(rig.LevelEvents().back(), "level_finish level=8 result=win");
}

// The user is the last one standing from the first frame, yet no knock-out happens, and 300
// frames, five seconds at 60 a second, pass without a result screen.
TEST(MatchFlow, WithoutBotsTheCountShowsOneAndNothingEnds) {
    MatchRig rig;
    rig.ui().CloseWindow<MainMenuWindow>();
    // Written before RestartLevel, because the bots are created while the level is being prepared.
    Static().GameParams.BotsCount = 0;
    rig.director().RestartLevel();
    // Also waits for the bot list to be empty, so the old match's bots are not taken for the new
    // one's.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>() && rig.director().bots().empty(); }, 10));
    EXPECT_EQ(CountLabel(), 1);
    rig.StartMatch();
    rig.engine().Step(300);
    EXPECT_FALSE(rig.ui().HasWindow<WinWindow>());
    EXPECT_FALSE(rig.ui().HasWindow<FailWindow>());
}

// The stored index is a 32-bit integer. One more than 2147483647 does not fit, so a win there has
// to leave the value as it is.
TEST(MatchFlow, AWinAtTheLastLevelIndexKeepsItInsteadOfWrapping) {
    MatchRig rig;
    rig.ui().CloseWindow<MainMenuWindow>();
    Data().God().set_CurrentLevelIndex(std::numeric_limits<int32_t>::max());
    rig.director().RestartLevel();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<MainMenuWindow>(); }, 10));
    rig.StartMatch();
    for (Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<WinWindow>(); }, 10));
    EXPECT_EQ(Data().God().CurrentLevelIndex(), std::numeric_limits<int32_t>::max());
}
