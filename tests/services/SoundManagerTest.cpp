/*
 * Drives a SoundManager through a headless engine, stepping frames by hand and then reading its
 * lists, child objects, audio sources and log lines. SoundAssets builds a throwaway asset folder,
 * and SoundRig points the resource root at it before adding the manager, because settings and
 * preloaded clips are read while the manager is being added. The tests count time in frames, sixty
 * to an unscaled second, so a check such as Step(60) stands for one second of fading. Resource
 * root, time scale and key-value store are process-wide, so whatever a test changes there has to
 * be put back or cleared for the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "services/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

using namespace arena;
using engine::AudioListener;
using engine::Time;

namespace {

// Store entries behind the volume and mute setters. With all of them deleted a rig starts at
// volume 1 and unmuted, whatever an earlier test left in the store.
const char* kKeys[] = {"SM_MusicVolume", "SM_SoundVolume", "SM_MusicMute", "SM_SoundMute"};

/// An asset folder with the game's sounds, a second music track and known settings: music
/// correction 0.5, fade 2 s, "ButtonClick" preloaded.
class SoundAssets {
public:
    // Works on a copy of the real sound folder, so tests can add files without touching the
    // shipped assets. Passing false leaves the settings file out, which makes the manager fall
    // back to its defaults.
    explicit SoundAssets(bool withSettings = true) {
        namespace fs = std::filesystem;
        fs::copy(fs::path(STACKARENA_ASSETS_DIR) / "SoundManager", folder_.path() / "SoundManager",
                 fs::copy_options::recursive);
        // The same audio under a second name is enough for a track change, because the manager
        // tells tracks apart by name.
        fs::copy_file(folder_.path() / "SoundManager/Music/MatchLoop.wav", folder_.path() / "SoundManager/Music/TrackB.wav");
        if (withSettings)
            folder_.Write("SoundManagerSettings.asset.json", R"({"type": "SoundManagerSettings", "fields": {
                "AutoPause": true, "MusicVolumeCorrection": 0.5, "SoundVolumeCorrection": 1.0, "MusicFadeTime": 2.0,
                "PreloadedLoadedClips": ["SoundManager/Sounds/ButtonClick"]}})");
    }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    testsupport::TempDir folder_;
};

/// A registry with a sound manager over SoundAssets; the store starts without sound settings.
struct SoundRig {
    // Declaration order matters here. The engine must exist before the registry object is created
    // and is destroyed after the other members, and the log must be listening before the manager
    // is added so that warnings raised during its creation are counted.
    engine::Engine engine;
    testsupport::LogCapture log;
    SoundAssets assets;
    GameManager* registry = nullptr;
    SoundManager* sounds = nullptr;

    // Pass clearStore as false to let the manager read values that are already in the store, as
    // the restart test does.
    explicit SoundRig(bool clearStore = true, bool withSettings = true) : assets(withSettings) {
        // Root, store and asset types have to be ready before AddManager, which loads the settings
        // straight away: a missing settings file has already been logged when this constructor
        // returns.
        engine::Resources::SetRoot(assets.path());
        if (clearStore)
            for (const char* key : kKeys) engine::Application::Store().DeleteKey(key);
        SoundManager::RegisterAssetTypes();
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        sounds = registry->AddManager<SoundManager>();
    }
    // Runs before the members are destroyed, so the root leaves the temporary folder while that
    // folder's owner still exists. The time scale is reset because several tests slow or stop it.
    ~SoundRig() {
        Time::set_timeScale(1.0f);
        engine::Resources::SetRoot(STACKARENA_ASSETS_DIR);
    }

    // Counts exact matches of the whole message, so a line with extra text around the wanted words
    // does not count.
    int Lines(const std::string& text) const {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                              [&](const auto& l) { return l.message == text; }));
    }
    // Returns a non-owning pointer to the current track's source, or null when there is no current
    // track. A track that is fading out is no longer reachable this way, so a test that needs it
    // must keep the pointer from before.
    engine::AudioSource* MusicSource() const { return sounds->music() ? sounds->music()->Source.get() : nullptr; }
};

}  // namespace

// A refused request still returns a handle, with IsValid false and no source, so callers need no
// null check. Nine copies of one name plus eight others make the limit of seventeen.
TEST(SoundManager, CapsCopiesOfOneSoundAtNineAndAllSoundsAtSeventeen) {
    SoundRig rig;
    std::vector<std::shared_ptr<SMSound>> handles;
    // Ten requests are one more than the limit for a single name. Copies that are still waiting to
    // load count as well, since no frame runs between the calls.
    for (int i = 0; i < 10; ++i) handles.push_back(rig.sounds->PlaySound("Win"));
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(handles[static_cast<size_t>(i)]->IsValid) << i;
    EXPECT_FALSE(handles[9]->IsValid);
    EXPECT_EQ(handles[9]->Source.get(), nullptr);
    EXPECT_EQ(rig.Lines("Too much duplicates for sound: Win"), 1);
    EXPECT_EQ(rig.sounds->sounds().size(), 9u);
    EXPECT_EQ(rig.sounds->transform()->childCount(), 9) << "one child object per accepted sound";

    // Interface sounds share the total with ordinary ones: 9 + 8 = 17. These names have no file,
    // yet they hold a place until their load fails.
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(rig.sounds->PlaySoundUI("Other" + std::to_string(i))->IsValid) << i;
    EXPECT_EQ(rig.sounds->sounds().size(), 17u);
    EXPECT_FALSE(rig.sounds->PlaySound("Other9")->IsValid) << "the eighteenth sound";
    EXPECT_EQ(rig.Lines("Too much sounds"), 1);
    // Both limits are exceeded at this point, so the message shows which of them is tested first.
    EXPECT_FALSE(rig.sounds->PlaySound("Win")->IsValid);
    EXPECT_EQ(rig.Lines("Too much duplicates for sound: Win"), 2) << "the duplicate test comes first";
    EXPECT_FALSE(rig.sounds->PlaySound(engine::AudioClip::Create("Ready", nullptr))->IsValid)
        << "ready clips count towards the cap too";
    EXPECT_EQ(rig.Lines("Too much sounds"), 2);
    EXPECT_FALSE(rig.sounds->PlaySound("")->IsValid);
    EXPECT_EQ(rig.Lines("Sound null or empty"), 1);

    // every sound ends (the eight missing names fail to load); at most one goes per frame
    size_t listed = rig.sounds->sounds().size();
    // With at most one removal per frame, seventeen sounds need at least seventeen frames. The
    // bound of 200 frames, a little over three seconds, ends the loop if a sound never finishes.
    for (int frame = 0; frame < 200 && listed > 0; ++frame) {
        rig.engine.Step();
        // The subtraction is unsigned, so a list that grew would wrap to a huge number and fail
        // here too.
        EXPECT_LE(listed - rig.sounds->sounds().size(), 1u) << "frame " << frame;
        listed = rig.sounds->sounds().size();
    }
    EXPECT_EQ(listed, 0u);
    EXPECT_EQ(rig.Lines("Sound not loaded: Other1"), 1);
    EXPECT_FALSE(handles[0]->IsValid) << "a removed sound's handle reads as invalid";
    // The setters return the handle for chaining and must cope with a source that is gone. The
    // volume is still remembered on the handle, as the next check shows.
    handles[0]->SetVolume(0.3f).SetLooped(true).Stop();  // harmless after removal
    EXPECT_FLOAT_EQ(handles[0]->GetVolume(), 0.3f);
    // The list is already empty, but the child objects are counted after one more frame.
    rig.engine.Step();
    EXPECT_EQ(rig.sounds->transform()->childCount(), 0);
}

// Loading by name goes through a single slot: a sound is IsLoading from the request on, and
// IsPossessedLoading while it holds the slot.
TEST(SoundManager, SoundsByNameLoadOneAtATimeAndStartWhenLoaded) {
    SoundRig rig;
    auto win = rig.sounds->PlaySound("Win");
    auto fail = rig.sounds->PlaySound("Fail");
    // Requested last but playing first, because a preloaded clip never queues for the slot.
    auto click = rig.sounds->PlaySoundUI("ButtonClick");
    EXPECT_FALSE(click->IsLoading) << "a preloaded clip plays at once";
    EXPECT_TRUE(click->Source->isPlaying());
    EXPECT_TRUE(win->IsLoading);
    EXPECT_TRUE(fail->IsLoading);
    int frames = 0;
    while ((win->IsLoading || fail->IsLoading) && frames < 20) {
        // Checked before every step, so two sounds holding the slot at once would be caught on the
        // frame it happens. loadingInProgress must agree with the handles at the same moment.
        EXPECT_FALSE(win->IsPossessedLoading && fail->IsPossessedLoading) << "frame " << frames;
        EXPECT_EQ(rig.sounds->loadingInProgress(), win->IsPossessedLoading || fail->IsPossessedLoading);
        rig.engine.Step();
        ++frames;
    }
    EXPECT_FALSE(win->IsLoading);
    EXPECT_FALSE(fail->IsLoading);
    EXPECT_TRUE(win->Source->isPlaying());
    EXPECT_TRUE(fail->Source->isPlaying());
    EXPECT_EQ(win->Source->gameObject()->name(), "Sound: Win");
    EXPECT_EQ(win->Source->priority(), 128);
    // The flag separates the two kinds of sound: PlaySound follows the listener's pause,
    // PlaySoundUI plays through it.
    EXPECT_FALSE(win->Source->ignoreListenerPause());
    EXPECT_TRUE(click->Source->ignoreListenerPause());

    // a sound stopped while it waits for the loading slot, and one stopped while loading
    auto first = rig.sounds->PlaySound("StackLost");
    auto second = rig.sounds->PlaySound("KnockOut");
    ASSERT_TRUE(first->IsPossessedLoading) << "the first request takes the free slot at once";
    ASSERT_FALSE(second->IsPossessedLoading);
    // The slot must be released inside Stop itself. If it stayed taken by a sound that is no
    // longer wanted, later requests could not load.
    first->Stop();
    EXPECT_FALSE(rig.sounds->loadingInProgress()) << "stopping frees the slot";
    second->Stop();
    EXPECT_FALSE(second->IsLoading);
    // Two stopped sounds need at least two frames to leave the list, as one goes per frame.
    rig.engine.Step(3);
    EXPECT_FALSE(first->IsValid) << "a stopped sound is removed";
    EXPECT_FALSE(second->IsValid);
}

// Both tracks exist side by side during a change: the new one becomes music() at once, while the
// old one moves to musicFadingsOut until it is silent and its object is destroyed.
TEST(SoundManager, ChangingTrackCrossFadesOverTheFadeTimeInUnscaledSeconds) {
    SoundRig rig;
    rig.sounds->PlayMusic("MatchLoop");
    engine::AudioSource* a = rig.MusicSource();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Music: MatchLoop");
    EXPECT_TRUE(a->loop());
    EXPECT_EQ(a->priority(), 0);
    EXPECT_TRUE(a->ignoreListenerPause());
    EXPECT_FLOAT_EQ(a->volume(), 0.0f);
    // 150 frames are 2.5 s. The target is volume 1.0 times the correction 0.5, which gives 0.5.
    rig.engine.Step(150);  // the 2 s fade-in is over
    EXPECT_FLOAT_EQ(a->volume(), 0.5f) << "the corrected music volume";
    EXPECT_FALSE(rig.sounds->music()->FadingIn);

    // If scaled time drove the fade, 60 frames would advance it by only 0.2 s and leave the old
    // track near 0.45 instead of 0.25. The value also stays above the one-tenth limit at which
    // AutoPause would act.
    Time::set_timeScale(0.2f);  // game time does not drive the fades
    rig.sounds->PlayMusic("TrackB");
    engine::AudioSource* b = rig.MusicSource();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    ASSERT_EQ(rig.sounds->musicFadingsOut().size(), 1u);
    // Half of the 2 s fade has passed, so both tracks stand at 0.5 * 0.5 = 0.25, one falling and
    // one rising.
    rig.engine.Step(60);  // one unscaled second: the midpoint
    EXPECT_NEAR(a->volume(), 0.25f, 1e-3f);
    EXPECT_NEAR(b->volume(), 0.25f, 1e-3f);
    EXPECT_TRUE(a->isPlaying());
    // Asking for the current track again must not restart it or its fade; it is only logged.
    rig.sounds->PlayMusic("TrackB");
    EXPECT_EQ(rig.Lines("Music already playing: TrackB"), 1);
    EXPECT_EQ(rig.MusicSource(), b);
    // 60 + 61 = 121 frames, one more than the 120 of the fade, which leaves room for rounding in
    // the summed frame times.
    rig.engine.Step(61);
    EXPECT_TRUE(rig.sounds->musicFadingsOut().empty());
    EXPECT_EQ(rig.sounds->transform()->childCount(), 1) << "the old track's object is gone";
    EXPECT_FLOAT_EQ(b->volume(), 0.5f);

    rig.sounds->PlayMusic("");
    EXPECT_EQ(rig.Lines("Music empty or null"), 1);
    // The name is cleared at once although the source is still audible; its object goes after the
    // fade, which 130 frames cover.
    rig.sounds->StopMusic();
    EXPECT_EQ(rig.sounds->currentMusicName(), "");
    rig.engine.Step(130);
    EXPECT_EQ(rig.sounds->transform()->childCount(), 0);

    // a missing track still becomes the current one, silent
    rig.sounds->PlayMusic("Nowhere");
    ASSERT_NE(rig.MusicSource(), nullptr);
    EXPECT_EQ(rig.sounds->currentMusicName(), "Nowhere");
    EXPECT_FALSE(rig.MusicSource()->isPlaying());
}

// A volume set by the player wins over a running fade. Source volume is the set volume times the
// correction, and for sounds also times the handle's own volume.
TEST(SoundManager, SettingTheMusicVolumeDuringAFadeInJumpsThereAndEndsTheFade) {
    SoundRig rig;
    rig.sounds->PlayMusic("MatchLoop");
    // 30 frames are 0.5 s, a quarter of the 2 s fade, so the volume is 0.5 / 4 = 0.125.
    rig.engine.Step(30);
    EXPECT_NEAR(rig.MusicSource()->volume(), 0.125f, 1e-3f);
    // 0.8 * 0.5 = 0.4 at once. The second run of 30 frames shows that the ended fade does not move
    // the volume again.
    rig.sounds->SetMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(rig.MusicSource()->volume(), 0.4f);
    EXPECT_FALSE(rig.sounds->music()->FadingIn);
    rig.engine.Step(30);
    EXPECT_FLOAT_EQ(rig.MusicSource()->volume(), 0.4f);

    // sound volume and mutes reach the playing sources; fading-out tracks are left alone
    auto sound = rig.sounds->PlaySoundUI("ButtonClick");
    // Handle volume 0.5 times sound volume 0.6 times correction 1.0 gives 0.3, whichever of the
    // two was set first.
    sound->SetVolume(0.5f);
    rig.sounds->SetSoundVolume(0.6f);
    EXPECT_FLOAT_EQ(sound->Source->volume(), 0.3f);
    rig.sounds->SetSoundMuted(true);
    EXPECT_TRUE(sound->Source->mute());
    EXPECT_TRUE(rig.sounds->PlaySoundUI("ButtonClick")->Source->mute()) << "new sounds start muted";
    // Kept before StopMusic, since MusicSource no longer returns this source afterwards.
    engine::AudioSource* old = rig.MusicSource();
    rig.sounds->StopMusic();
    rig.sounds->SetMusicMuted(true);
    EXPECT_FALSE(old->mute());
    // The mute was set while no track was current, so the new source has to pick it up when it
    // starts.
    rig.sounds->PlayMusic("TrackB");
    EXPECT_TRUE(rig.MusicSource()->mute());
}

// AutoPause works through the global AudioListener pause. Interface sounds and music carry
// ignoreListenerPause, which is why they play on.
TEST(SoundManager, TimeScaleBelowOneTenthPausesPausableSoundsOnly) {
    SoundRig rig;
    auto game = rig.sounds->PlaySound("Fail");    // 1.09 s
    auto menu = rig.sounds->PlaySoundUI("Win");   // 0.86 s
    rig.sounds->PlayMusic("MatchLoop");
    // Gives both sounds time to pass through the single loading slot, one after the other.
    rig.engine.Step(3);
    ASSERT_TRUE(game->Source->isPlaying());
    ASSERT_TRUE(menu->Source->isPlaying());

    Time::set_timeScale(0.05f);
    // The manager looks at the time scale once per frame, so the pause shows after a step and not
    // at the assignment.
    rig.engine.Step();
    EXPECT_TRUE(AudioListener::pause());
    const float held = game->Source->time();
    const float menuAt = menu->Source->time();
    const float musicAt = rig.MusicSource()->time();
    // Two seconds outlast both clips. The interface sound therefore ends and is removed, while the
    // held one must neither move nor be taken for finished merely because it makes no progress.
    rig.engine.Step(120);
    EXPECT_FLOAT_EQ(game->Source->time(), held) << "the pausable sound is held";
    EXPECT_TRUE(game->IsValid) << "a held sound is not finished";
    EXPECT_FALSE(menu->IsValid) << "the interface sound played on and was removed";
    EXPECT_GT(rig.MusicSource()->time(), musicAt);
    EXPECT_GT(menuAt, 0.0f);

    Time::set_timeScale(1.0f);
    rig.engine.Step();
    EXPECT_FALSE(AudioListener::pause());
    rig.engine.Step(10);
    EXPECT_GT(game->Source->time(), held);

    // with AutoPause off the time scale is ignored and Pause/UnPause work by hand
    rig.sounds->GetSettings()->AutoPause = false;
    Time::set_timeScale(0.0f);
    rig.engine.Step();
    EXPECT_FALSE(AudioListener::pause());
    rig.sounds->Pause();
    EXPECT_TRUE(AudioListener::pause());
    rig.sounds->UnPause();
    EXPECT_FALSE(AudioListener::pause());
    // The sound has played for roughly 0.3 s of its 1.09 s by now, so its removal comes from this
    // call and not from reaching its end.
    rig.sounds->StopAllPausableSounds();
    rig.engine.Step(2);
    EXPECT_FALSE(game->IsValid);
}

// The last argument picks the clock for the delay: game time for a pausable sound, real time for
// an interface sound. A delay of 0.5 s is 30 frames, so the checks sit one frame before and one
// after it.
TEST(SoundManager, DelayedPausableSoundWaitsWhileTheTimeScaleIsZero) {
    SoundRig rig;
    Time::set_timeScale(0.0f);
    rig.sounds->PlaySoundWithDelay("Win", 0.5f, true);
    rig.sounds->PlaySoundWithDelay("ButtonClick", 0.5f, false);
    // Counts listed sounds by name. A delayed sound is not in the list until its delay has run
    // out.
    auto count = [&](const std::string& name) {
        return std::count_if(rig.sounds->sounds().begin(), rig.sounds->sounds().end(),
                             [&](const auto& s) { return s->Name == name; });
    };
    rig.engine.Step(29);
    EXPECT_EQ(count("ButtonClick"), 0);
    rig.engine.Step(2);
    EXPECT_EQ(count("ButtonClick"), 1) << "real seconds count for an interface sound";
    // Five real seconds pass, ten times the delay, without bringing the pausable sound any closer.
    rig.engine.Step(300);
    EXPECT_EQ(count("Win"), 0) << "no game time passed";

    Time::set_timeScale(1.0f);
    rig.engine.Step(29);
    EXPECT_EQ(count("Win"), 0);
    rig.engine.Step(2);
    EXPECT_EQ(count("Win"), 1);

    // The list is checked with no step in between, so a zero delay has to play within the call.
    rig.sounds->PlaySoundWithDelay("PartPickedUp", 0.0f, true);
    EXPECT_EQ(count("PartPickedUp"), 1) << "no delay plays at once";
}

// Two rigs in turn stand for two runs of the game over one data folder. The folder is declared
// outside both scopes so that it outlives them.
TEST(SoundManager, VolumesAndMutesSurviveARestart) {
    const std::filesystem::path previous = engine::Application::persistentDataPath();
    testsupport::TempDir data;
    engine::Application::SetDataFolder(data.path());
    {
        // Must not clear the store, so that the defaults come from the fresh data folder alone.
        SoundRig rig(false);
        EXPECT_FLOAT_EQ(rig.sounds->GetMusicVolume(), 1.0f);
        EXPECT_FLOAT_EQ(rig.sounds->GetSoundVolume(), 1.0f);
        EXPECT_FALSE(rig.sounds->GetMusicMuted());
        EXPECT_FALSE(rig.sounds->GetSoundMuted());
        rig.sounds->SetSoundMuted(true);
        engine::KeyValueStore& store = engine::Application::Store();
        // One setter call writes every entry, the untouched ones included. The fallback of -1
        // would show up if an entry were missing.
        EXPECT_EQ(store.GetInt("SM_SoundMute", -1), 1);
        EXPECT_EQ(store.GetInt("SM_MusicMute", -1), 0);
        EXPECT_FLOAT_EQ(store.GetFloat("SM_MusicVolume", -1), 1.0f);
        EXPECT_FLOAT_EQ(store.GetFloat("SM_SoundVolume", -1), 1.0f);
        rig.sounds->SetMusicVolume(0.25f);
        rig.sounds->SetSoundVolume(0.75f);
        rig.sounds->SetMusicMuted(true);
        // Switching on and off again checks that a false is written over the stored 1 and not
        // skipped.
        rig.sounds->SetMusicMuted(false);
    }
    // The second rig can only see what the setters had already written to disk.
    engine::Application::ResetStore();  // as if the process had been killed: nothing saved at exit
    {
        SoundRig rig(false);
        EXPECT_FLOAT_EQ(rig.sounds->GetMusicVolume(), 0.25f);
        EXPECT_FLOAT_EQ(rig.sounds->GetSoundVolume(), 0.75f);
        EXPECT_FALSE(rig.sounds->GetMusicMuted());
        EXPECT_TRUE(rig.sounds->GetSoundMuted());
        // only the value 1 mutes
        engine::Application::Store().SetInt("SM_MusicMute", 2);
        // Reads the store again into the live settings object, so the 2 written just before is
        // what gets judged.
        rig.sounds->GetSettings()->LoadSettings();
        EXPECT_FALSE(rig.sounds->GetMusicMuted());
    }
    engine::Application::SetDataFolder(previous);
}

// LoadSound and UnloadSound keep a count per name in preloadedClips. The audio data stays in
// memory while the count is above zero.
TEST(SoundManager, LoadedSoundsAreHeldByCountUntilUnloaded) {
    SoundRig rig;
    auto clip = engine::Resources::Load<engine::AudioClip>("SoundManager/Sounds/StackLost");
    ASSERT_NE(clip, nullptr);
    // Puts the clip into the unloaded state first, so that Loaded further down can only be the
    // work of LoadSound. The manager uses this same clip object, which lets the test watch its
    // state.
    clip->set_preloadAudioData(false);
    clip->UnloadAudioData();
    rig.sounds->LoadSound("StackLost");
    rig.sounds->LoadSound("StackLost");
    EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Loaded);
    EXPECT_EQ(rig.sounds->preloadedClips().at("StackLost").level, 2);
    EXPECT_FALSE(rig.sounds->PlaySound("StackLost")->IsLoading) << "a loaded sound starts at once";
    // Takes the count from 2 to 1, so the data stays; the second call reaches 0, unloads it and
    // drops the entry.
    rig.sounds->UnloadSound("StackLost", false);
    EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Loaded);
    rig.sounds->UnloadSound("StackLost", false);
    EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(rig.sounds->preloadedClips().count("StackLost"), 0u);

    rig.sounds->LoadSound("StackLost");
    rig.sounds->LoadSound("StackLost");
    // Passing true ignores the count: two loads are undone by one call.
    rig.sounds->UnloadSound("StackLost", true);
    EXPECT_EQ(clip->loadState(), engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(rig.sounds->preloadedClips().count("StackLost"), 0u);
    rig.sounds->UnloadSound("StackLost", true);  // nothing held: nothing happens

    EXPECT_EQ(rig.sounds->preloadedClips().count("ButtonClick"), 1u) << "preloaded from the settings";
}

// The flag and the fade time equal those SoundAssets would have written, so the warning and the
// empty preload list are what tell the defaults apart from a loaded asset.
TEST(SoundManager, MissingSettingsAssetFallsBackToDefaultsWithAWarning) {
    SoundRig rig(true, false);
    EXPECT_EQ(rig.Lines("SoundManagerSettings not founded resources. Using default settings"), 1);
    EXPECT_EQ(rig.log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(rig.sounds->GetSettings()->AutoPause);
    EXPECT_FLOAT_EQ(rig.sounds->GetSettings()->MusicFadeTime, 2.0f);
    EXPECT_TRUE(rig.sounds->preloadedClips().empty());
}

// A clip the settings preload that is refused (here a 1 Hz file) makes the asset unreadable: the
// manager warns with the file's name, keeps the construction values and goes on playing.
TEST(SoundManager, SettingsNamingAnUndecodableClipFallBackToDefaultsAndFramesRun) {
    testsupport::TempDir folder;
    namespace fs = std::filesystem;
    // Copies the folder by hand because SoundAssets writes its own settings and would leave no
    // place for the refused clip.
    fs::copy(fs::path(STACKARENA_ASSETS_DIR) / "SoundManager", folder.path() / "SoundManager", fs::copy_options::recursive);
    folder.Write("SoundManager/Sounds/OneHertz.wav", testsupport::WavBytes(1, 1, std::vector<int16_t>(64, 100)));
    // AutoPause and the fade time differ from the construction values on purpose: if the good
    // fields were kept when the clip fails, AutoPause would read false below.
    folder.Write("SoundManagerSettings.asset.json", R"({"type": "SoundManagerSettings", "fields": {
        "AutoPause": false, "MusicFadeTime": 0.5, "PreloadedLoadedClips": ["SoundManager/Sounds/OneHertz"]}})");
    engine::Engine engine;
    testsupport::LogCapture log;
    engine::Resources::SetRoot(folder.path());
    SoundManager::RegisterAssetTypes();
    auto* registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
    auto* sounds = registry->AddManager<SoundManager>();
    EXPECT_TRUE(log.Contains("OneHertz.wav")) << "the warning names the refused file";
    EXPECT_TRUE(log.Contains("1 Hz"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "the creation step did not fail";
    ASSERT_NE(sounds->GetSettings(), nullptr);
    EXPECT_TRUE(sounds->GetSettings()->AutoPause) << "construction values, not half of the asset";
    EXPECT_TRUE(sounds->preloadedClips().empty());

    auto win = sounds->PlaySound("Win");
    sounds->PlayMusic("MatchLoop");
    // The manager must keep loading and playing after the failed asset, and ten frames are enough
    // for the clip to start.
    for (int frame = 0; frame < 10; ++frame) engine.Step();
    EXPECT_TRUE(win->Source->isPlaying());
    EXPECT_EQ(sounds->currentMusicName(), "MatchLoop");
    // Done by hand, since no SoundRig is there to restore the root.
    engine::Resources::SetRoot(STACKARENA_ASSETS_DIR);
}

// Reads the shipped asset folder, with no temporary copy, so a renamed or missing sound file fails
// here. It relies on the root that the other tests put back.
TEST(SoundManager, TheGamesSettingsAssetLoads) {
    engine::Engine engine;
    testsupport::LogCapture log;
    // The settings type has to be registered before an asset of that type is loaded by name.
    SoundManager::RegisterAssetTypes();
    auto settings = engine::Resources::Load<SoundManagerSettings>("SoundManagerSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->MusicAudioMixerGroup, nullptr);
    ASSERT_NE(settings->SoundAudioMixerGroup, nullptr);
    ASSERT_EQ(settings->PreloadedLoadedClips.size(), 1u);
    EXPECT_EQ(settings->PreloadedLoadedClips[0]->name(), "ButtonClick");
    for (const char* name : {"ButtonClick", "PartPickedUp", "StackLost", "KnockOut", "Win", "Fail"})
        EXPECT_NE(engine::Resources::Load<engine::AudioClip>(std::string("SoundManager/Sounds/") + name), nullptr) << name;
    EXPECT_NE(engine::Resources::Load<engine::AudioClip>("SoundManager/Music/MatchLoop"), nullptr);
}
