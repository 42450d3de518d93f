/*
 * Runs particle systems on the CPU. Simulate works in a fixed order: it ages, drops and moves the
 * living particles, then walks the elapsed time through the cycle and emits what the rate and the
 * bursts call for, so a new particle first moves in the next step. Emission goes through Emit,
 * which holds the particle limit, to EmitOne, which takes its randomness from Next01. The private
 * generator is seeded once, by Play or by the first draw, and later Plays continue its sequence.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Advances x through the reference, so two calls in a row return different words; Seed relies on
// this to fill 128 bits of state from one 64-bit value.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// systems seeded since the shared generator was last at another state: two systems seeded
// between the same two draws differ, and the same history of draws gives the same seeds
Random::State g_seedState;
uint64_t g_sameState = 0;

}  // namespace

struct ParticleSystem::Registry {
    std::vector<ParticleSystem*> systems;
};

ParticleSystem::ParticleSystem() {
    if (World* world = World::CurrentOrNull()) {
        registry_ = &world->Service<Registry>();
        registry_->systems.push_back(this);
    }
}

ParticleSystem::~ParticleSystem() {
    // services outlive every object of their engine
    if (registry_) std::erase(registry_->systems, this);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    static const std::vector<ParticleSystem*> none;
    World* world = World::CurrentOrNull();
    return world ? world->Service<Registry>().systems : none;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Seed() {
    uint64_t x;
    if (randomSeed != 0) {
        x = randomSeed;
    } else {
        const Random::State s = Random::GetState();
        if (s == g_seedState) {
            ++g_sameState;
        } else {
            g_seedState = s;
            g_sameState = 0;
        }
        // Multiplication binds tighter than ^, so the last term is a separate value per system
        // seeded at the same state; it is zero while g_sameState is 0.
        x = (static_cast<uint64_t>(s.s0) << 32 | s.s1) ^ (static_cast<uint64_t>(s.s2) << 32 | s.s3) * 31 ^
            g_sameState * 0xD1B54A32D192ED03ull;
    }
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // xorshift's dead state
    seeded_ = true;
}

float ParticleSystem::Next01() {
    if (!seeded_) Seed();
    uint32_t t = state_[3];
    const uint32_t s = state_[0];
    state_[3] = state_[2];
    state_[2] = state_[1];
    state_[1] = s;
    t ^= t << 11;
    t ^= t >> 8;
    state_[0] = t ^ s ^ (s >> 19);
    // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216,
    // still below 1; converting all 32 bits could round up to 1.
    return static_cast<float>(state_[0] >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    if (!seeded_) Seed();
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0;
    // a burst at the start of the cycle comes out at once
    for (const Burst& b : bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // The limit is tested before each particle, so a count that does not fit is cut short and the
    // remainder is not kept for later.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // a direction uniform over the cone's (or the sphere's) solid angle about the local up
    const float u = Next01(), v = Next01();
    const float minCos = shape == Shape::Sphere ? -1.0f : std::cos(coneAngle * Mathf::Deg2Rad);
    // Equal steps in the cosine cover equal areas of the sphere, which equal steps in the angle
    // would not. With coneAngle 60, minCos is 0.5 and u = 0.5 gives 0.75, about 41 degrees from
    // up. For a sphere the same u gives 0, a horizontal direction.
    const float cosTheta = 1.0f - u * (1.0f - minCos);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = v * 2.0f * Mathf::PI;
    const Vector3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const Vector3 direction = transform()->rotation() * local;
    Particle p;
    p.position = transform()->position();
    // The three extra draws happen only with a radius, so switching it on changes the random
    // sequence of all later particles.
    if (radius > 0.0f) {
        // uniform in the ball: the cube root spreads the distance so the middle is not crowded
        const float r = radius * std::cbrt(Next01());
        const float a = Next01(), b = Next01();
        const float c = 1.0f - 2.0f * a, s = std::sqrt(std::max(0.0f, 1.0f - c * c)), f = b * 2.0f * Mathf::PI;
        p.position += Vector3(s * std::cos(f), c, s * std::sin(f)) * r;
    }
    p.velocity = direction * startSpeed;
    p.lifetime = startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN returns here too, along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    const float fall = -9.81f * gravityModifier * seconds;
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += seconds;
        if (p.age >= p.lifetime) continue;
        p.velocity.y += fall;
        p.position += p.velocity * seconds;
        // Compacts in place: kept never passes the particle being read, so nothing unread is
        // overwritten, and the survivors stay in emission order.
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (!emitting_) return;
    float start = time_;
    float end = time_ + seconds;
    // Each pass covers the part of the step that lies in one cycle. With duration 5, time_ 4.5 and
    // a step of 1, the first pass runs 4.5 to 5, then end becomes 0.5 and the second runs 0 to
    // 0.5. The loop relies on a positive duration, as end shrinks by it on each pass.
    for (;;) {
        const float segmentEnd = std::min(end, duration);
        emitCarry_ += static_cast<double>(emissionRate) * (segmentEnd - start);
        // The interval leaves out its start and includes its end, so a burst at exactly 1.0 fires
        // in the step that ends there and not again in the next. Bursts at time 0 are therefore
        // fired by Play and at the wrap below.
        for (const Burst& b : bursts)
            if (b.time > start && b.time <= segmentEnd && b.time < duration) Emit(b.count);
        const int owed = static_cast<int>(std::floor(emitCarry_));
        // The whole particles are taken off before emitting, so those dropped at the limit are not
        // owed again. At rate 10 a step of 0.25 s owes 2.5: two come out, 0.5 stays, and the next
        // such step emits three.
        emitCarry_ -= owed;
        Emit(owed);
        if (end < duration) {
            time_ = end;
            return;
        }
        if (!loop) {
            emitting_ = false;
            time_ = duration;
            return;
        }
        // the next cycle: its bursts at time 0 as well
        end -= duration;
        start = 0.0f;
        time_ = 0.0f;
        for (const Burst& b : bursts)
            if (b.time <= 0.0f) Emit(b.count);
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // Simulate removes a particle once its age reaches its lifetime, so stored ones stay below 1
    // here. At age 1 of 4, a size running from 1 to 3 is 1.5.
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color(startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                 startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t);
}

// Called at the end of Reflect when reading, and throws at the first bad field. The float tests
// are negated so that NaN fails them as well.
void ParticleSystem::Validate(const ReadContext& ctx, const std::string& path) const {
    auto fail = [&](const char* field, const std::string& problem) {
        throw SerializationError(ctx.Describe(path + "." + field, problem));
    };
    if (!(duration > 0.0f)) fail("duration", "must be positive");
    if (!(startLifetime > 0.0f)) fail("startLifetime", "must be positive");
    if (!(emissionRate >= 0.0f)) fail("emissionRate", "must not be negative");
    if (!(coneAngle >= 0.0f && coneAngle <= 180.0f)) fail("coneAngle", "must lie in 0..180 degrees");
    if (!(radius >= 0.0f)) fail("radius", "must not be negative");
    if (maxParticles < 0) fail("maxParticles", "must not be negative");
    const int s = static_cast<int>(shape);
    if (s != 0 && s != 1) fail("shape", "expected 0 (Cone) or 1 (Sphere)");
    for (const Burst& b : bursts)
        if (b.count < 0 || !(b.time >= 0.0f)) fail("bursts", "a burst needs a time and a count of 0 or more");
}

}  // namespace engine
