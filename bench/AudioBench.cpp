// Cost of mixing: 17 sounds (the sound manager's cap) and one music track, for one second of
// output, through the mixer call the output device makes. Reference: the bare sum of the same
// 18 buffers into one, with no voice bookkeeping, gains or clamping. Goal: at most 2 % of one core
// (that is, at most 20 ms of mixing per second of sound).
#include <benchmark/benchmark.h>


#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

constexpr int kSounds = 17;
constexpr size_t kChunk = 1024;  // the SDL output's buffer size
constexpr size_t kSecond = AudioMixer::kSampleRate;

const char* kNames[] = {"ButtonClick", "PartPickedUp", "StackLost", "KnockOut", "Win", "Fail"};

/// An engine with 17 looping sounds and the looping music playing on the given system.
struct Scene {
    Engine engine;
    std::vector<AudioSource*> sources;
    Scene() {
        for (int i = 0; i <= kSounds; ++i) {
            const bool music = i == kSounds;
            auto clip = Resources::Load<AudioClip>(music ? std::string("SoundManager/Music/MatchLoop")
                                                         : std::string("SoundManager/Sounds/") + kNames[i % 6]);
            AudioSource* s = GameObject::Create("Source")->AddComponent<AudioSource>();
            s->set_playOnAwake(false);
            s->set_loop(true);  // so none ends during the measurement
            s->set_volume(0.5f);
            s->set_clip(clip);
            s->Play();
            sources.push_back(s);
        }
    }
};

void BM_MixOneSecond(benchmark::State& state) {
    Scene scene;
    AudioMixer& mixer = AudioSystem::Get().mixer();
    std::vector<float> out(kChunk * AudioMixer::kChannels);
    double spent = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t done = 0; done < kSecond; done += kChunk) {
            mixer.Mix(out.data(), std::min(kChunk, kSecond - done));
            benchmark::DoNotOptimize(out.data());
        }
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // one iteration is one second of sound
    state.counters["core_percent"] = 100.0 * spent / static_cast<double>(state.iterations());
    state.counters["voices"] = kSounds + 1;
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

// Reference: the same 18 buffers summed sample by sample.
void BM_ReferencePlainSum(benchmark::State& state) {
    Scene scene;
    std::vector<std::vector<float>> buffers;
    for (AudioSource* s : scene.sources) {
        const auto& samples = s->clip()->data()->samples;
        std::vector<float> b(kSecond * AudioMixer::kChannels);
        for (size_t i = 0; i < b.size(); ++i) b[i] = samples[i % samples.size()];
        buffers.push_back(std::move(b));
    }
    std::vector<float> out(kChunk * AudioMixer::kChannels);
    for (auto _ : state) {
        for (size_t done = 0; done < kSecond; done += kChunk) {
            const size_t n = std::min(kChunk, kSecond - done) * AudioMixer::kChannels;
            std::fill(out.begin(), out.begin() + static_cast<long>(n), 0.0f);
            for (const auto& b : buffers) {
                const float* src = b.data() + done * AudioMixer::kChannels;
                for (size_t i = 0; i < n; ++i) out[i] += src[i] * 0.5f;
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_ReferencePlainSum)->Unit(benchmark::kMillisecond);

// The real output path on SDL's dummy driver: one second of wall time, timing only the mixer's
// callback. Reported time is the callback's total; core_percent is that share of the second.
void BM_DummyDeviceCallbackOneSecond(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Scene scene;
    AudioSystem& audio = AudioSystem::Get();
    if (!audio.OpenDevice()) {
        state.SkipWithError("the dummy audio output did not open");
        return;
    }
    double spent = 0.0, frames = 0.0;
    for (auto _ : state) {
        const double spentBefore = audio.mixSeconds();
        const size_t framesBefore = audio.mixedFrames();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double s = audio.mixSeconds() - spentBefore;
        spent += s;
        frames += static_cast<double>(audio.mixedFrames() - framesBefore);
        state.SetIterationTime(s);
    }
    audio.CloseDevice();
    const double audioSeconds = frames / AudioMixer::kSampleRate;
    state.counters["audio_seconds"] = audioSeconds;
    state.counters["core_percent"] = audioSeconds > 0 ? 100.0 * spent / audioSeconds : 0.0;
}
BENCHMARK(BM_DummyDeviceCallbackOneSecond)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
