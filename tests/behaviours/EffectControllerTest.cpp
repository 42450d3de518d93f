// EffectController: a one-shot effect plays its sound and its particle system and is gone after
// the particle system's duration of game time.
#include "behaviours/EffectController.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

namespace arena {
namespace {

using namespace engine;

TEST(EffectControllerRun, PlaysTheSoundAndTheParticlesAndIsDestroyedAfterTheDuration) {
    Engine engine;
    GameObject* burst = GameObject::Create("Burst");
    auto* audio = burst->AddComponent<AudioSource>();
    audio->set_clip(Resources::Load<AudioClip>("SoundManager/Sounds/KnockOut"));
    auto* particles = burst->AddComponent<ParticleSystem>();
    // With automatic play off, it is the controller that has to start the system.
    particles->playOnAwake = false;
    particles->Clear();
    particles->duration = 0.5f;
    particles->loop = false;
    // No steady emission leaves the burst at time 0 as the only source, so exactly 12 particles
    // are expected after the first step.
    particles->emissionRate = 0;
    // Shorter than the 0.5 s duration, so a removal timed by particle lifetime would miss the
    // expected time.
    particles->startLifetime = 0.3f;
    particles->bursts = {{0.0f, 12}};
    burst->AddComponent<EffectController>();
    // The handle turns false when the object is destroyed. The raw pointers must not be used after
    // that.
    Handle<GameObject> handle(burst);

    engine.Step();
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(particles->particleCount(), 12);
    const double started = Time::time();
    while (handle && Time::time() - started < 2.0) engine.Step();
    EXPECT_FALSE(handle) << "the effect outlived its duration";
    // The tolerance is one and a half frames at 60 a second, since removal can only fall on a
    // frame.
    EXPECT_NEAR(Time::time() - started, 0.5, 1.5 / 60);
}

TEST(EffectControllerRun, WithoutAParticleSystemTheObjectGoesAtOnce) {
    Engine engine;
    Log::SetStderrEnabled(false);
    GameObject* burst = GameObject::Create("Empty");
    burst->AddComponent<EffectController>();
    Handle<GameObject> handle(burst);
    // Two frames are enough here because there is no duration to wait for.
    engine.Step(2);
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace arena
