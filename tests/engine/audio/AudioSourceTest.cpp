/*
 * Checks sound playback from the source component down to the mixer, and the loading of clips and
 * mixer groups. No test here opens an output device, so engine.Step() moves the voices on by one
 * frame's time and results can be counted in frames, at 60 a second. The source tests use the
 * mixer owned by AudioSystem, while the mixer tests build their own and drive its voices directly.
 * The loading tests read through Resources, whose root is static: a test that points it at a
 * temporary folder puts it back at its end, because other tests load the real assets from it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/SerializationError.h"
#include "engine/time/Time.h"
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

/// A clip of `seconds` of a constant level on both channels.
std::shared_ptr<AudioClip> Constant(const std::string& name, float seconds, float level = 0.5f) {
    // Samples are interleaved left and right, hence the factor 2 outside the cast. The cast drops
    // a part frame first, so the number of floats stays even.
    auto data = std::make_shared<AudioBuffer>();
    data->samples.assign(static_cast<size_t>(seconds * AudioMixer::kSampleRate) * 2, level);
    return AudioClip::Create(name, data);
}

// Autoplay is switched off so that each test picks the step on which playing starts and can count
// frames from there. A null clip may be passed, as the check for sources without a clip does.
AudioSource* NewSource(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_clip(clip);
    return source;
}

/// Frames until the source stops, at most `limit`.
int FramesUntilStopped(Engine& engine, AudioSource* source, int limit = 600) {
    int frames = 0;
    // The limit keeps a source that does not end from hanging the run. At 60 frames a second 600
    // steps are 10 s, and returning 600 then fails the caller's exact count.
    while (source->isPlaying() && frames < limit) {
        engine.Step();
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(AudioSource, NullDeviceFinishesAClipAfterItsLengthOfRealTime) {
    Engine engine;  // 60 frames a second
    AudioSource* source = NewSource(Constant("half", 0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 0.5 s at 60 frames a second is 30 steps, and the source has to stop on the last of them.
    EXPECT_EQ(FramesUntilStopped(engine, source), 30);
    EXPECT_FLOAT_EQ(source->time(), 0.0f) << "a finished source rewinds";

    // a looping source plays on; Stop and Play start it over
    source->set_loop(true);
    source->Play();
    // 45 frames are 0.75 s, so the 0.5 s clip has wrapped once and stands 0.25 s into its second
    // pass.
    engine.Step(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 0.001f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // game time does not matter: a time scale of 0 does not hold the sound
    source->set_loop(false);
    Time::set_timeScale(0.0f);
    source->Play();
    // A full 30 frames also shows that Play after Stop begins at the start of the clip, not at the
    // 0.25 s reached before.
    EXPECT_EQ(FramesUntilStopped(engine, source), 30);
    Time::set_timeScale(1.0f);
}

TEST(AudioSource, ListenerPauseHoldsOnlySourcesThatDoNotIgnoreIt) {
    Engine engine;
    AudioSource* game = NewSource(Constant("game", 0.5f));
    AudioSource* menu = NewSource(Constant("menu", 0.5f));
    menu->set_ignoreListenerPause(true);
    game->Play();
    menu->Play();
    engine.Step(6);
    AudioListener::set_pause(true);
    // 6 of 30 frames have played, which leaves 24 for the count after the pause is lifted. The
    // menu source needs only 24 of the 60 steps below to reach its end.
    const float held = game->time();
    engine.Step(60);
    EXPECT_TRUE(game->isPlaying()) << "a held source still counts as playing";
    EXPECT_FLOAT_EQ(game->time(), held);
    EXPECT_FALSE(menu->isPlaying()) << "the interface source played to its end";
    AudioListener::set_pause(false);
    EXPECT_EQ(FramesUntilStopped(engine, game), 24);

    // its own Pause holds a source whatever the listener does
    game->Play();
    // The source ran to its end above and so starts from 0 again: 3 frames play, the 60 paused
    // ones do not count, and 27 remain.
    engine.Step(3);
    game->Pause();
    EXPECT_FALSE(game->isPlaying());
    engine.Step(60);
    game->UnPause();
    EXPECT_EQ(FramesUntilStopped(engine, game), 27);
}

TEST(AudioSource, DisablingOrDestroyingStopsAndFreesTheVoice) {
    Engine engine;
    AudioMixer& mixer = AudioSystem::Get().mixer();
    // Counts are compared with this baseline, not with 0. A source holds one voice from its
    // creation, before any Play, until its object is destroyed.
    const size_t before = mixer.voiceCount();
    AudioSource* source = NewSource(Constant("x", 1.0f));
    EXPECT_EQ(mixer.voiceCount(), before + 1);
    source->Play();
    source->set_enabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
    source->set_enabled(true);
    source->Play();
    // The source is playing here, so its voice has to be freed in the middle of a sound. The
    // pointer must not be used after this line.
    Object::DestroyImmediate(source->gameObject());
    EXPECT_EQ(mixer.voiceCount(), before);

    // no clip or an empty clip plays nothing
    AudioSource* empty = NewSource(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    empty->set_clip(AudioClip::Create("empty", std::make_shared<AudioBuffer>()));
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
}

TEST(AudioMixer, SumsVoicesWithVolumeMuteGroupsAndClamps) {
    AudioMixer mixer;
    auto data = std::make_shared<AudioBuffer>();
    data->samples.assign(200, 0.5f);  // 100 frames
    auto master = AudioMixerGroup::Create("Master");
    auto sounds = AudioMixerGroup::Create("Sounds", master);

    auto a = mixer.CreateVoice();
    auto b = mixer.CreateVoice();
    // Voice a has no group and adds 0.5 * 0.5 = 0.25 in each case below. Voice b passes through
    // Sounds and then Master, so unmuted it adds 0.5 * soundsVolume * masterVolume. With a parent
    // volume of 0.2 the sum is 0.25 + 0.1 = 0.35.
    mixer.Edit([&] {
        a->buffer = data;
        a->playing = true;
        a->volume = 0.5f;
        b->buffer = data;
        b->playing = true;
        b->group = sounds;
    });
    std::vector<float> out(2 * 10);
    struct Case {
        const char* what;
        float masterVolume, soundsVolume;
        bool masterMute, bMute;
        float expected;
    };
    for (const Case& c : {Case{"both", 1.0f, 1.0f, false, false, 0.75f},
                          Case{"group volume", 1.0f, 0.5f, false, false, 0.5f},
                          Case{"parent volume", 0.2f, 1.0f, false, false, 0.35f},
                          Case{"parent mute", 1.0f, 1.0f, true, false, 0.25f},
                          Case{"voice mute", 1.0f, 1.0f, false, true, 0.25f}}) {
        SCOPED_TRACE(c.what);
        master->set_volume(c.masterVolume);
        master->set_mute(c.masterMute);
        sounds->set_volume(c.soundsVolume);
        mixer.Edit([&] { b->mute = c.bMute; });
        mixer.Mix(out.data(), 10);
        EXPECT_FLOAT_EQ(out[0], c.expected);
        // Index 19 is the right channel of the tenth frame, so both ends of the block are checked.
        EXPECT_FLOAT_EQ(out[19], c.expected);
    }
    // 50 frames mixed: both voices are halfway; a loud sum is clamped
    master->set_mute(false);
    // The last case leaves b muted, so a alone gives 0.5 * 3 = 1.5, which is cut to 1.
    mixer.Edit([&] { a->volume = 3.0f; });
    mixer.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_EQ(a->position, 60u);

    // the rest of the clip and silence after it; both voices end
    std::vector<float> tail(2 * 50);
    // Both voices stand at frame 60 of 100, so 40 of these 50 frames belong to the clip: frame 39
    // is the last with sound and frame 40 the first silent one. Voice b ends too, because a muted
    // voice still moves on.
    mixer.Mix(tail.data(), 50);
    EXPECT_FLOAT_EQ(tail[2 * 39], 1.0f);
    EXPECT_FLOAT_EQ(tail[2 * 40], 0.0f);
    EXPECT_FALSE(a->playing);
    EXPECT_FALSE(b->playing);
}

TEST(AudioMixer, AdvanceMovesTheVoicesOnExactlyAsMixing) {
    // the null device advances instead of mixing: every kind of voice must end up where mixing
    // the same blocks would leave it
    auto data = std::make_shared<AudioBuffer>();
    data->samples.assign(2 * 100, 0.25f);  // 100 frames
    struct Kind {
        bool loop, paused, mute, ignoreListenerPause;
        size_t start;
    };
    const Kind kinds[] = {
        {false, false, false, false, 0},  // ends inside the second block
        {true, false, false, false, 30},  // wraps round
        {false, true, false, false, 10},  // held by its source
        {false, false, true, false, 0},   // muted: still moves on
        {false, false, false, true, 0},   // plays through the listener pause
        {false, false, false, false, 20}, // ends exactly at a block's end
    };
    AudioMixer mixed, advanced;
    std::vector<std::shared_ptr<AudioVoice>> a, b;
    // Each kind gets one voice in either mixer, pushed in the same order, so a[v] and b[v] are
    // always the same kind.
    for (const Kind& k : kinds)
        for (auto* pair : {&a, &b}) {
            AudioMixer& m = pair == &a ? mixed : advanced;
            auto v = m.CreateVoice();
            m.Edit([&] {
                v->buffer = data;
                v->playing = true;
                v->loop = k.loop;
                v->paused = k.paused;
                v->mute = k.mute;
                v->ignoreListenerPause = k.ignoreListenerPause;
                v->position = k.start;
            });
            pair->push_back(v);
        }
    std::vector<float> out(2 * 80);
    // The plain voice from 0 stands at 80 after two blocks and ends within the 80-frame one. The
    // looping voice from 30 goes to 70, wraps at 110 to 10, reaches 90, is held there for the
    // 7-frame block, and wraps again at 123 to 23. The voice from 20 reaches exactly 100 with the
    // second block.
    const size_t blocks[] = {40, 40, 80, 7, 33};
    for (size_t i = 0; i < std::size(blocks); ++i) {
        SCOPED_TRACE(testing::Message() << "block " << i);
        const bool pause = i == 3;
        mixed.set_listenerPause(pause);
        advanced.set_listenerPause(pause);
        mixed.Mix(out.data(), blocks[i]);
        advanced.Advance(blocks[i]);
        for (size_t v = 0; v < a.size(); ++v) {
            EXPECT_EQ(a[v]->position, b[v]->position) << "voice " << v;
            EXPECT_EQ(a[v]->playing, b[v]->playing) << "voice " << v;
        }
    }
    // Fixed results are checked as well, since two mixers that both stood still would also agree
    // with each other.
    EXPECT_FALSE(b[0]->playing);
    EXPECT_TRUE(b[1]->playing);
    EXPECT_EQ(b[2]->position, 10u);
}

TEST(AudioClip, LoadsTheGamesSoundsWithTheirLengths) {
    auto click = Resources::Load<AudioClip>("SoundManager/Sounds/ButtonClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "ButtonClick");
    EXPECT_NEAR(click->length(), 0.035f, 0.001f);
    EXPECT_EQ(click->loadState(), AudioDataLoadState::Loaded);
    auto music = Resources::Load<AudioClip>("SoundManager/Music/MatchLoop");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->length(), 64.0f, 0.001f) << "a minute before the track repeats";

    // data can be dropped and read back; the length stays known
    ASSERT_TRUE(click->UnloadAudioData());
    EXPECT_EQ(click->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(click->data(), nullptr);
    EXPECT_NEAR(click->length(), 0.035f, 0.001f);
    ASSERT_TRUE(click->LoadAudioData());
    // samples() counts frames, not the floats of both channels, so it can be compared with
    // frames() directly.
    EXPECT_EQ(click->data()->frames(), static_cast<size_t>(click->samples()));
}

TEST(AudioClip, AnUnreadableFileIsAnErrorNamingIt) {
    testsupport::TempDir temp;
    const std::filesystem::path& folder = temp.path();
    temp.Write("SoundManager/Sounds/Broken.wav", "RIFF but not really a sound");
    Engine engine;  // before the root is changed: an engine starts on the build's asset folder
    Resources::SetRoot(folder);
    try {
        Resources::Load<AudioClip>("SoundManager/Sounds/Broken");
        // Without this line a load that did not throw would pass unnoticed.
        ADD_FAILURE() << "a broken file loaded";
    } catch (const SerializationError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.wav"), std::string::npos) << e.what();
    }
    {
        // A request does not throw for a bad file: it finishes with a null clip and puts the
        // message, file name included, in error().
        auto request = AudioClipRequest::Start("SoundManager/Sounds/Broken");
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->clip(), nullptr);
        EXPECT_NE(request->error().find("Broken.wav"), std::string::npos) << request->error();
        auto missing = AudioClipRequest::Start("SoundManager/Sounds/Nothing");
        EXPECT_TRUE(missing->isDone());
        EXPECT_EQ(missing->clip(), nullptr);
    }
    Resources::SetRoot(STACKARENA_ASSETS_DIR);
}

TEST(AudioClipRequest, LoadsInTheBackgroundAndIsReadyAtTheFirstPollWhenDeterministic) {
    Engine engine;
    auto request = AudioClipRequest::Start("SoundManager/Sounds/Win");
    ASSERT_TRUE(request->isDone());
    ASSERT_NE(request->clip(), nullptr);
    EXPECT_EQ(request->clip()->name(), "Win");
    EXPECT_GT(request->clip()->length(), 0.5f);
    EXPECT_TRUE(request->clip()->UnloadAudioData()) << "a clip loaded in the background can read its data back";
    EXPECT_TRUE(request->clip()->LoadAudioData());
}

TEST(AudioMixerGroup, LoadsWithItsParentAndNamesTheBadField) {
    auto sounds = Resources::Load<AudioMixerGroup>("Audio/Sounds");
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(sounds->parent(), nullptr);
    EXPECT_EQ(sounds->parent()->groupName(), "Master");

    testsupport::TempDir temp;
    const std::filesystem::path& folder = temp.path();
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case{"Volume", R"({"volume": "loud"})", "field 'volume'"},
                          Case{"Unknown", R"({"gain": 1})", "field 'gain': unknown field"},
                          Case{"Orphan", R"({"parent": "Nowhere"})", "unknown resource path 'Nowhere'"},
                          Case{"LoopA", R"({"parent": "LoopB"})", "loop"},
                          Case{"Text", "volume 1", "not JSON"}}) {
        SCOPED_TRACE(c.file);
        std::ofstream(folder / (std::string(c.file) + ".mixer.json")) << c.text;
        // LoopA names LoopB as its parent and LoopB names LoopA, so following the parents would
        // not end unless the loader noticed the loop. The other cases do not refer to this file.
        std::ofstream(folder / "LoopB.mixer.json") << R"({"parent": "LoopA"})";
        Resources::SetRoot(folder);
        try {
            Resources::Load<AudioMixerGroup>(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const SerializationError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find(".mixer.json"), std::string::npos) << what;
        }
    }
    Resources::SetRoot(STACKARENA_ASSETS_DIR);
}
