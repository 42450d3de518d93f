// The particle system's count and lifetime over its cycle, its emission (rate, bursts, loop,
// the particle cap), its fall, and its draws: repeatable for a seed and never taken from the
// shared generator.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

// Drives particle systems by hand in fixed time steps, with no frame loop and no drawing.
// MakeSystem hands out a stopped system without rate or loop, a test sets the fields it cares
// about, starts it with Play or Emit, and Run advances it through Simulate. Settings go in before
// Play, because a burst at time zero comes out during that call.
class ParticleSystemRun : public ::testing::Test {
protected:
    ParticleSystem* MakeSystem() {
        auto* system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        system->Clear();  // made playing (playOnAwake); each test plays it when it wants
        system->emissionRate = 0;
        system->loop = false;
        return system;
    }
    // `seconds` in frames of `step`
    static void Run(ParticleSystem& system, float seconds, float step = 0.05f) {
        // The sum of steps carries rounding error, and the small margin keeps it from adding a
        // step: 1 second at 0.05 gives 20 steps even if t ends a hair below 1.
        for (float t = 0; t + 1e-4f < seconds; t += step) system.Simulate(step);
    }
    Engine engine_;
};

TEST_F(ParticleSystemRun, ABurstLivesItsLifetimeAndTheSystemPlaysUntilItsCycleAndLastParticleEnd) {
    ParticleSystem& s = *MakeSystem();
    s.duration = 2;
    s.startLifetime = 1;
    s.bursts = {{0.0f, 10}};
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.particleCount(), 10) << "a burst at the start comes out at Play";
    // 19 steps stop just short of the lifetime of 1 second. The next run passes it at 1.05, and
    // the last one passes the cycle's end at 2.05.
    Run(s, 0.95f);
    EXPECT_EQ(s.particleCount(), 10);
    Run(s, 0.1f);
    EXPECT_EQ(s.particleCount(), 0) << "a particle outlived its lifetime";
    EXPECT_TRUE(s.isPlaying()) << "the cycle of 2 seconds is not over";
    Run(s, 1.0f);
    EXPECT_FALSE(s.isEmitting());
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(ParticleSystemRun, EmissionCountsOverACycle) {
    struct Case {
        const char* label;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        bool loop;
        int cap;
        float seconds;
        int expected;
    };
    // With a cycle of 1 second, the looping burst at 0.5 fires at 0.5, 1.5 and 2.5 within 2.6
    // seconds, 3 * 5 = 15. The one at 0 fires at 0, 1 and 2, 3 * 4 = 12.
    const Case cases[] = {
        {"20 a second over a cycle of 1 s", 20, {}, false, 1000, 1.0f, 20},
        {"the rate stops with a cycle that does not loop", 20, {}, false, 1000, 3.0f, 20},
        {"a looping rate goes on", 20, {}, true, 1000, 2.5f, 50},
        {"a mid-cycle burst once per cycle", 0, {{0.5f, 5}}, true, 1000, 2.6f, 15},
        {"bursts at the start of every cycle", 0, {{0.0f, 4}}, true, 1000, 2.5f, 12},
        {"the cap drops what is over it", 20, {{0.0f, 30}}, false, 25, 1.0f, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystem& s = *MakeSystem();
        s.duration = 1;
        // Longer than the longest run, so no particle dies and the count equals what was emitted
        // under the cap.
        s.startLifetime = 100;
        s.emissionRate = c.rate;
        s.bursts = c.bursts;
        s.loop = c.loop;
        s.maxParticles = c.cap;
        s.Play();
        Run(s, c.seconds);
        EXPECT_EQ(s.particleCount(), c.expected);
    }
}

TEST_F(ParticleSystemRun, ParticlesFlyAtTheirSpeedAndFallWithTheGravityModifier) {
    ParticleSystem& s = *MakeSystem();
    s.startSpeed = 4;
    s.coneAngle = 0;  // straight up
    s.gravityModifier = 1;
    s.startLifetime = 10;
    s.Emit(1);
    ASSERT_EQ(s.particleCount(), 1);
    Run(s, 1.0f, 0.01f);
    const ParticleSystem::Particle& p = s.particles().front();
    EXPECT_NEAR(p.velocity.y, 4.0f - 9.81f, 1e-3f);
    EXPECT_NEAR(p.position.y, 4.0f - 9.81f / 2, 0.06f);  // the step's own error is under 0.05
    EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
    // size and colour run from start to end over the life
    s.startSize = 1;
    // Set after the particle was emitted, and still used by SizeOf. At 1 second of a life of 10
    // the size is 1 - 0.1 = 0.9, and green falls from 1 in the same way.
    s.endSize = 0;
    s.startColor = Color(1, 1, 1, 1);
    s.endColor = Color(1, 0, 0, 0);
    EXPECT_NEAR(s.SizeOf(p), 0.9f, 1e-4f);
    EXPECT_NEAR(s.ColorOf(p).g, 0.9f, 1e-4f);
}

TEST_F(ParticleSystemRun, DrawsRepeatForTheSharedSeedAndLeaveTheSharedGeneratorAlone) {
    // Seeds the shared generator, plays two systems with a burst of 4 each, and returns their 8
    // sideways velocities in order.
    auto directions = [&](int seed) {
        Random::InitState(seed);
        const Random::State before = Random::GetState();
        std::vector<float> out;
        for (int system = 0; system < 2; ++system) {
            ParticleSystem& s = *MakeSystem();
            s.shape = ParticleSystem::Shape::Sphere;
            s.bursts = {{0.0f, 4}};
            s.Play();
            for (const auto& p : s.particles()) out.push_back(p.velocity.x);
        }
        EXPECT_EQ(Random::GetState(), before) << "a particle drew from the shared generator";
        return out;
    };
    const std::vector<float> first = directions(5);
    ASSERT_EQ(first.size(), 8u);
    // The first four values belong to the first system and the last four to the second.
    EXPECT_NE(std::vector<float>(first.begin(), first.begin() + 4), std::vector<float>(first.begin() + 4, first.end()))
        << "two systems started between the same draws sent their particles the same ways";
    EXPECT_NE(directions(6), first);
    EXPECT_EQ(directions(5), first);
}

}  // namespace
}  // namespace engine
