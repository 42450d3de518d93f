#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/GameComponents.h"
#include "game/ArenaRig.h"
#include "match/MatchRig.h"
#include "services/sound/SoundManager.h"
#include "support/LogCapture.h"

using namespace arena;
using testsupport::ArenaRig;
using engine::GameObject;

namespace {

/// Counts every sound the manager accepted, by name, however short-lived.
struct PlayedSounds {
    SoundManager* manager;
    // Addresses of the sounds already counted; a sound that stays in the list over several polls
    // is counted once.
    std::set<const SMSound*> seen;
    // Reading a missing name through operator[] inserts a zero, so a sound that was not heard
    // compares equal to 0.
    std::map<std::string, int> count;
    void Collect() {
        // insert().second is true just for an address not met before, and only then does the
        // name's total go up.
        for (const auto& s : manager->sounds())
            if (seen.insert(s.get()).second) ++count[s->Name];
    }
};

}  // namespace

TEST(MatchSounds, PickUpsKnockOutsAndTheWinAreHeard) {
    ArenaRig rig;
    GameObject* holder = GameObject::Create("GM");
    auto* registry = holder->AddComponent<GameManager>();
    auto* sounds = registry->AddManager<SoundManager>();
    PlayedSounds played{sounds, {}, {}};
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            rig.engine().Step();
            played.Collect();
        }
    };

    Character* user = rig.AddCharacter("You", {-3, 0, 0}, 90, false);
    Character* near = rig.AddCharacter("Near", {3, 0, 0}, -90);
    Character* far = rig.AddCharacter("Far", {12, 0, -12}, 0);
    rig.GiveParts(user, 2);
    rig.GiveParts(far, 1);
    played.Collect();
    // the user's tone rises a step with each part; a bot's pick-up has the one plain tone
    EXPECT_EQ(played.count["PartPickedUp1"], 1);
    EXPECT_EQ(played.count["PartPickedUp2"], 1);
    EXPECT_EQ(played.count["PartPickedUp"], 1);

    // the user, stronger, walks into an empty bot and knocks it out; one bot is still standing
    user->MoveDirection = engine::Vector3(1, 0, 0);
    int deaths = 0;
    near->Died.Subscribe([&](Character*) { ++deaths; });
    for (int i = 0; i < 300 && deaths == 0; ++i) step(1);
    ASSERT_EQ(deaths, 1);
    user->MoveDirection = engine::Vector3();
    step(1);
    EXPECT_EQ(played.count["KnockOut"], 1);
    EXPECT_EQ(played.count["Win"], 0);

    // the last bot goes: the user is the last one standing
    // (raised by hand as the character does: after deactivating itself)
    far->gameObject()->SetActive(false);
    far->Died.Invoke(far);
    played.Collect();
    EXPECT_EQ(played.count["KnockOut"], 2);
    EXPECT_EQ(played.count["Win"], 1) << "only once nobody but the user stands";
    EXPECT_EQ(played.count["Fail"], 0);
}

TEST(MatchSounds, TheUsersKnockOutFailsAndALostStackIsHeard) {
    ArenaRig rig;
    GameObject* holder = GameObject::Create("GM");
    auto* registry = holder->AddComponent<GameManager>();
    auto* sounds = registry->AddManager<SoundManager>();
    PlayedSounds played{sounds, {}, {}};

    Character* user = rig.AddCharacter("You", {-3, 0, 0}, 90, false);
    Character* bot = rig.AddCharacter("Bot", {3, 0, 0}, -90);
    // One part against three: when the two walk into each other the user is the weaker side and
    // loses its stack.
    rig.GiveParts(user, 1);
    rig.GiveParts(bot, 3);
    played.Collect();
    user->MoveDirection = engine::Vector3(1, 0, 0);
    bot->MoveDirection = engine::Vector3(-1, 0, 0);
    // The predicate also collects, so the polling goes on in the frames before the power reaches
    // 0.
    ASSERT_TRUE(rig.StepUntil([&] {
        played.Collect();
        return user->Power() == 0;
    }, 300));
    played.Collect();
    EXPECT_EQ(played.count["StackLost"], 1);

    // Deactivated before Died is raised, in the same order as in the test above. The bot is still
    // standing, yet a fallen user means "Fail" and no "Win".
    user->gameObject()->SetActive(false);
    user->Died.Invoke(user);
    played.Collect();
    EXPECT_EQ(played.count["Fail"], 1);
    EXPECT_EQ(played.count["Win"], 0);
}

// The whole start-up on SDL's dummy driver, as a window without a sound card runs it.
TEST(MatchSounds, StartUpOnTheDummyDriverLogsNoAudioProblemAndStartsTheMusic) {
    // SDL reads this variable when its audio starts, so it has to be set before OpenDevice.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared ahead of the engine so that messages logged during boot are counted too.
    testsupport::LogCapture log;
    engine::Engine engine;
    RegisterGameComponents();
    ASSERT_TRUE(engine::AudioSystem::Get().OpenDevice());
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    // Long enough for the music's fade-in to finish, which the FadingIn check below depends on.
    engine.Step(150);
    GameManager* registry = GameManager::instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->HasManager<SoundManager>());
    SoundManager* sounds = registry->GetManager<SoundManager>();
    EXPECT_EQ(sounds->currentMusicName(), "MatchLoop");
    ASSERT_TRUE(sounds->music());
    EXPECT_TRUE(sounds->music()->Source->isPlaying());
    EXPECT_FALSE(sounds->music()->FadingIn) << "two seconds of fade-in are over";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    engine::AudioSystem::Get().CloseDevice();
}

// The real scene and director: continue buttons stay silent, knock-outs and the win are heard.
TEST(MatchSounds, InTheRealMatchTheContinueButtonIsSilentAndTheWinIsHeard) {
    testsupport::LogCapture log;
    testsupport::MatchRig rig;
    GameManager* registry = GameManager::instance();
    ASSERT_TRUE(registry->HasManager<SoundManager>());
    // The rig's constructor has already booted the registry, so the sound manager can be fetched
    // at once.
    PlayedSounds played{registry->GetManager<SoundManager>(), {}, {}};
    rig.StartMatch();
    played.Collect();
    EXPECT_EQ(played.count["ButtonClick"], 0) << "the match screens' continue buttons do not click";

    // Taken before the drops because liveBots() shrinks as they fall. It gives the expected number
    // of knock-out sounds, up to MAX_DUPLICATES: four bots would give 4.
    const size_t bots = rig.liveBots().size();
    // With no bots the wait below would succeed at once and prove nothing.
    ASSERT_GT(bots, 0u);
    for (Character* bot : rig.liveBots()) testsupport::MatchRig::DropOut(bot);
    ASSERT_TRUE(rig.StepUntil([&] {
        played.Collect();
        return rig.liveBots().empty();
    }));
    // Two more frames, so that the final totals also take in what the last knock-outs set off.
    rig.engine().Step(2);
    played.Collect();
    // all of them fall out in the same step: copies beyond nine of one sound are refused
    EXPECT_EQ(played.count["KnockOut"], std::min(static_cast<int>(bots), SoundManager::MAX_DUPLICATES));
    EXPECT_EQ(played.count["Win"], 1);
    EXPECT_EQ(played.count["Fail"], 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

TEST(MatchSounds, InTheRealMatchTheUsersKnockOutFails) {
    testsupport::MatchRig rig;
    PlayedSounds played{GameManager::instance()->GetManager<SoundManager>(), {}, {}};
    rig.StartMatch();
    testsupport::MatchRig::DropOut(rig.user());
    // Ends on the first "Fail" or after 120 frames. The bots were left alone, so no win may be
    // heard by then.
    ASSERT_TRUE(rig.StepUntil([&] {
        played.Collect();
        return played.count["Fail"] > 0;
    }, 120));
    EXPECT_EQ(played.count["Win"], 0);
}
