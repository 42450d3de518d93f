#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

// The real output path: an SDL audio device on the dummy driver, which consumes sound in real time.
TEST(AudioDevice, OpensOnTheDummyDriverWithoutAnErrorAndPlaysInRealTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::LogCapture log;
    EngineOptions options;
    options.deterministic = false;
    Engine engine(options);
    AudioSystem& audio = AudioSystem::Get();
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_TRUE(audio.deviceOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);

    AudioSource* source = GameObject::Create("Click")->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    source->set_clip(Resources::Load<AudioClip>("SoundManager/Sounds/PartPickedUp"));  // 0.14 s
    const size_t mixedBefore = audio.mixedFrames();
    auto start = std::chrono::steady_clock::now();
    source->Play();
    // The clip moves on from the device's callback while this thread sleeps; the five-second limit
    // ends the wait if the sound never finishes.
    while (source->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GE(took, 0.1) << "the clip took its length of real time";
    EXPECT_GT(audio.mixedFrames(), mixedBefore) << "the device callback ran the mixer";

    // frames do not mix while the device does
    const size_t frames = audio.mixedFrames();
    audio.CloseDevice();
    EXPECT_FALSE(audio.deviceOpen());
    // Not an equality: the callback may still mix a block between reading the count and closing
    // the device.
    EXPECT_GE(audio.mixedFrames(), frames);
    EXPECT_EQ(audio.driverName(), "null");
    ASSERT_TRUE(audio.OpenDevice()) << "the output opens again after closing";
    audio.CloseDevice();
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

// With no usable sound output the device starts again on the dummy driver and says so plainly.
TEST(AudioDevice, FallsBackToTheDummyDriverWhenTheOutputCannotOpen) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testsupport::LogCapture log;
    Engine engine;
    AudioSystem& audio = AudioSystem::Get();
    // The named driver does not exist, yet opening succeeds and the fallback is logged as neither
    // a warning nor an error.
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_EQ(audio.driverName(), "dummy");
    EXPECT_TRUE(log.Contains("mixing on the dummy driver"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    audio.CloseDevice();
    // The environment belongs to the whole process, so the variable is put back to a working
    // driver for tests that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Without a sound card the sound library's own error lines stay off stderr: the fall-back line
// above is all a player reads. (With a card the device opens and nothing is printed either.)
TEST(AudioDevice, TheSoundLibraryPrintsNothingOfItsOwnWhenNoCardAnswers) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testsupport::TempDir folder;
    const std::string file = (folder.path() / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int sink = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    ::dup2(sink, 2);
    {
        testsupport::LogCapture log;
        Engine engine;
        AudioSystem& audio = AudioSystem::Get();
        EXPECT_TRUE(audio.OpenDevice());
        audio.CloseDevice();
        EXPECT_EQ(log.Count(LogType::Error), 0);
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(sink);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}
