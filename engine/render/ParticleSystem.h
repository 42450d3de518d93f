#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Material.h"

namespace engine {

/// Sparks and puffs: small camera-facing squares that are emitted, move, grow or shrink, fade
/// and die. Simulated in the frame update on game time (so it slows with the time scale and
/// stops while the game is paused), in world space: a particle keeps moving where it was sent
/// when the system moves. Drawn in the transparent pass, one instanced draw per system, after
/// the transparent objects: additive with a material whose shader is "Additive", else alpha
/// blended (then the system's particles far first). The material's colour tints and its
/// texture, if any, is each particle's picture; without a texture a particle is a soft round
/// spot.
///
/// A cycle lasts `duration` seconds: `emissionRate` particles a second spread over it, plus
/// each burst's `count` at its `time` into the cycle. After the cycle a `loop`ing system starts
/// the next; one that does not loop stops emitting and plays on until its last particle dies.
/// A particle lives `startLifetime` seconds, starts at the object's position (or within
/// `radius` of it) with `startSpeed` along a direction drawn within `coneAngle` degrees of the
/// object's up (Cone) or in any direction (Sphere), falls with `gravityModifier` times 9.81
/// units/s², and runs linearly from `startSize` and `startColor` at birth to `endSize` and
/// `endColor` at death. At most `maxParticles` live at once; emission beyond it is dropped.
///
/// The draws come from a generator of the system's own (xorshift128), never from the shared
/// one, so a system changes nothing the game draws. Its seed is `randomSeed`, or, when that is
/// 0, is taken at the first Play from the shared generator's state (read, not drawn from) and
/// the number of systems seeded since that state was reached: a headless run repeats,
/// particles included, and two systems started between the same two draws still differ.
class ParticleSystem : public Behaviour {
public:
    const char* TypeName() const override { return "ParticleSystem"; }

    ParticleSystem();
    ~ParticleSystem() override;

    /// Every particle system of the running world, in creation order (the renderer's list).
    static const std::vector<ParticleSystem*>& All();

    enum class Shape : int { Cone = 0, Sphere = 1 };
    struct Burst {
        float time = 0.0f;
        int count = 10;
        template <class V>
        void Reflect(V& v) {
            v("time", time);
            v("count", count);
        }
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float endSize = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float gravityModifier = 0.0f;
    float emissionRate = 10.0f;
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float coneAngle = 25.0f;
    float radius = 0.0f;
    int maxParticles = 1000;
    std::shared_ptr<Material> material;
    uint32_t randomSeed = 0;

    /// Starts a new cycle from its beginning (the particles alive stay).
    void Play();
    /// Stops emitting; the particles alive play on until they die.
    void Stop();
    /// Stops emitting and removes every particle.
    void Clear();
    /// Emits `count` particles now (within maxParticles), also while not playing.
    void Emit(int count);
    /// Runs the system `seconds` of game time on (what each frame's update does).
    void Simulate(float seconds);

    /// From Play until it has stopped emitting and its last particle has died.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    template <class V>
    void Reflect(V& v) {
        v("duration", duration);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("endSize", endSize);
        v("startColor", startColor);
        v("endColor", endColor);
        v("gravityModifier", gravityModifier);
        v("emissionRate", emissionRate);
        v("bursts", bursts);
        v("shape", shape);
        v("coneAngle", coneAngle);
        v("radius", radius);
        v("maxParticles", maxParticles);
        v("material", material);
        v("randomSeed", randomSeed);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void Awake() override;
    void Update() override;

private:
    void Validate(const ReadContext& ctx, const std::string& path) const;
    void Seed();
    float Next01();  // uniform in [0, 1)
    void EmitOne();

    struct Registry;
    Registry* registry_ = nullptr;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool seeded_ = false;
    float time_ = 0.0f;
    double emitCarry_ = 0.0;  // fraction of a particle the rate has owed so far
    uint32_t state_[4] = {};
};

}  // namespace engine
