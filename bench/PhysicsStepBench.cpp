// One fixed physics step of a full arena through the engine (PhysicsWorld::Step with its
// transform sync, MovePosition drives, write-back and contact diff) against the same bodies in a
// plain btDiscreteDynamicsWorld driven the same way, plus the cost of one masked sphere overlap.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

// ---- heap allocations, counted to show that a warm step allocates nothing ----

namespace {
// Counts for the whole process and only goes up, so the benchmarks take the difference between two
// readings. It is atomic because operator new may run on any thread.
std::atomic<long long> g_allocations{0};
}  // namespace

// the replacement pair below is malloc/free on purpose; GCC cannot see that they match
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // The default array and nothrow forms of new forward to this one, so they are counted too.
    // Relaxed order is enough, as the counter guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form is replaced as well, so that whichever one the compiler picks, the block goes
// back to free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace engine;

// Bullet takes its memory through its own hook instead of operator new, so its allocations are
// added to the same counter here. Failure is reported as null, not by throwing.
void* CountingAlignedAlloc(size_t size, int alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    // posix_memalign rejects alignments smaller than a pointer, so small requests are raised: 4
    // becomes 16, while 32 stays 32.
    if (posix_memalign(&p, static_cast<size_t>(alignment < 16 ? 16 : alignment), size ? size : 1) !=
        0)
        return nullptr;
    return p;
}
// Memory from posix_memalign is released with plain free, so no header or offset has to be undone.
void CountingAlignedFree(void* p) {
    std::free(p);
}

// ---- the arena, shared by both sides ----

constexpr int kCharacters = 11;
constexpr int kParts = 20;
constexpr float kSpeed = 8.0f;
// At speed 8 this turn rate gives a circle of radius 8 / 0.5 = 16. Starting 20 from the centre, an
// undisturbed character gets at most about 41.6 away from it and so stays inside the walls.
constexpr float kTurnRadiansPerSecond = 0.5f;
// Layer numbers are used as bit positions, so each has to be from 0 to 31.
constexpr int kCharacter = 8, kGround = 9, kPart = 10, kBorder = 11;

// The size is the full edge length; the Bullet side halves it for btBoxShape.
struct Slab {
    Vector3 center, size;
    int layer;
};
// The floor's top lies at -0.5 + 0.5 = 0 and the walls' inner faces at 50.5 - 0.5 = 50. Two walls
// are 102 long so that they also close the corners.
const Slab kStatics[] = {
    {{0, -0.5f, 0}, {100, 1, 100}, kGround}, {{0, 1, 50.5f}, {102, 2, 1}, kBorder},
    {{0, 1, -50.5f}, {102, 2, 1}, kBorder},  {{50.5f, 1, 0}, {1, 2, 100}, kBorder},
    {{-50.5f, 1, 0}, {1, 2, 100}, kBorder},
};

// Spaces the characters evenly on a ring of radius 20. The y of 0 is at the feet, so both sides
// raise the capsule by 0.85, half its height.
Vector3 CharacterStart(int i) {
    float a = 2.0f * 3.14159265f * static_cast<float>(i) / kCharacters;
    return {20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)};
}
// Lays the parts out in four rows of five, 3 apart and just touching the floor. Part 7 is in
// column 2 and row 1, at (0, 0.45, -1.5).
Vector3 PartStart(int i) {
    return {-6.0f + 3.0f * static_cast<float>(i % 5), 0.45f,
            -4.5f + 3.0f * static_cast<float>(i / 5)};
}

/// Every character heads for the centre first, then curves round at a steady turn rate.
struct Headings {
    // Angles run from +z towards +x, hence atan2(x, z) here and sin for x in Of. Character 0
    // starts at (20, 0, 0), so its angle is -pi/2 and its heading (-1, 0, 0).
    std::vector<float> angle;
    Headings() {
        for (int i = 0; i < kCharacters; ++i) {
            Vector3 in = -CharacterStart(i);
            angle.push_back(std::atan2(in.x, in.z));
        }
    }
    // Must run once per step. Each arena has its own copy, and the two stay aligned only if both
    // advance equally often by the same dt.
    void Advance(float dt) {
        for (float& a : angle) a += kTurnRadiansPerSecond * dt;
    }
    Vector3 Of(int i) const {
        return {std::sin(angle[static_cast<size_t>(i)]), 0.0f,
                std::cos(angle[static_cast<size_t>(i)])};
    }
};

// ---- through the engine ----

struct EngineArena {
    // Declared first, so the engine exists before the constructor body creates objects and is
    // destroyed after the other members.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<Rigidbody*> characters;
    Headings headings;

    EngineArena() {
        auto characterMaterial = std::make_shared<PhysicMaterial>();
        characterMaterial->friction = 0.0f;
        auto partMaterial = std::make_shared<PhysicMaterial>();
        partMaterial->friction = 0.8f;
        partMaterial->bounciness = 0.05f;
        // Statics get a collider but no Rigidbody; the Bullet side expresses the same with a mass
        // of 0.
        for (const Slab& s : kStatics) {
            GameObject* go = GameObject::Create("Static");
            go->set_layer(s.layer);
            go->transform()->set_position(s.center);
            go->AddComponent<BoxCollider>()->set_size(s.size);
        }
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* go = GameObject::Create("Character");
            go->set_layer(kCharacter);
            go->transform()->set_position(CharacterStart(i));
            auto* capsule = go->AddComponent<CapsuleCollider>();
            capsule->set_radius(0.45f);
            capsule->set_height(1.7f);
            capsule->set_center({0, 0.85f, 0});
            capsule->set_material(characterMaterial);
            auto* rb = go->AddComponent<Rigidbody>();
            // Contacts must not tip a character over, since its rotation is set from the heading.
            // setAngularFactor(0, 0, 0) does this on the Bullet side.
            rb->set_freezeRotation(true);
            rb->set_angularDrag(0.0f);
            characters.push_back(rb);
        }
        for (int i = 0; i < kParts; ++i) {
            GameObject* go = GameObject::Create("Part");
            go->set_layer(kPart);
            go->transform()->set_position(PartStart(i));
            auto* box = go->AddComponent<BoxCollider>();
            box->set_size({0.9f, 0.9f, 0.9f});
            box->set_material(partMaterial);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->set_drag(0.5f);
            rb->set_angularDrag(0.5f);
        }
    }

    void Step() {
        float dt = Time::fixedDeltaTime();
        headings.Advance(dt);
        // as a character does in its FixedUpdate
        for (int i = 0; i < kCharacters; ++i) {
            Rigidbody* rb = characters[static_cast<size_t>(i)];
            Vector3 heading = headings.Of(i);
            rb->MoveRotation(Quaternion::LookRotation(heading));
            // The target is taken from the current position, not from an ideal path, so a blocked
            // character doesn't build up a growing distance to catch up. With a dt of 0.02 it is
            // 0.16 ahead.
            rb->MovePosition(rb->position() + heading * kSpeed * dt);
        }
        // The moves requested above are carried out by this step, so it has to come last.
        PhysicsWorld::Get().Step();
    }
};

// ---- a plain Bullet world with the same bodies, filters and drive ----

struct RawArena {
    // The world keeps pointers to the four objects above it. Members are destroyed in reverse
    // order, so declaring the world after them keeps them alive until it is gone.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Declared before bodies, so the shapes outlive the bodies that point to them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> characters;
    std::vector<btRigidBody*> dynamics;
    std::vector<btVector3> drives;
    std::vector<btTransform> poses;  // read back after each step, as any user of the poses must
    Headings headings;
    // The comparison holds only while this equals Time::fixedDeltaTime(), which the engine side
    // uses.
    float dt = 0.02f;

    // Bullet scales velocity by (1 - damping)^dt per step, so this solves for the damping that
    // gives a factor of 1 / (1 + drag * dt). For drag 0.5 and dt 0.02 the factor is 1 / 1.01, and
    // the result is 1 - (1 / 1.01)^50, about 0.392.
    static float Damping(float drag, float dt) {
        return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    }

    btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& pose, int layer,
                     const LayerCollisionMatrix& m) {
        btVector3 inertia(0, 0, 0);
        // Zero mass makes a body static in Bullet, and its inertia then has to stay zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        // Without a motion state the body is built at the identity pose. Both transforms are set
        // before it joins the world, so that its first bounds are computed in the right place.
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        // The group is the layer's single bit and the mask its matrix row. Bullet pairs two bodies
        // only when each one's mask contains the other's group, so the matrix has to be symmetric
        // for a pair to collide.
        world.addRigidBody(body.get(), static_cast<int>(1u << layer),
                           static_cast<int>(m.Row(layer)));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    RawArena() {
        LayerCollisionMatrix matrix = PhysicsSettings::Load().layerCollisionMatrix;
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Slab& s : kStatics) {
            auto box = std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f);
            btRigidBody* b = Add(box.get(), 0,
                                 btTransform(btQuaternion::getIdentity(),
                                             btVector3(s.center.x, s.center.y, s.center.z)),
                                 s.layer, matrix);
            b->setFriction(0.6f);
            shapes.push_back(std::move(box));
        }
        for (int i = 0; i < kCharacters; ++i) {
            // Bullet's capsule height is the distance between the cap centres, so both radii come
            // off the total: 1.7 - 2 * 0.45 = 0.8.
            auto capsule = std::make_unique<btCapsuleShape>(0.45f, 1.7f - 0.9f);
            Vector3 p = CharacterStart(i);
            btRigidBody* b =
                Add(capsule.get(), 1,
                    btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.85f, p.z)),
                    kCharacter, matrix);
            b->setAngularFactor(btVector3(0, 0, 0));
            b->setFriction(0.0f);
            // The sphere swept for continuous collision is kept slightly inside the capsule, at
            // 0.4275 against a radius of 0.45.
            b->setCcdSweptSphereRadius(0.45f * 0.95f);
            characters.push_back(b);
            dynamics.push_back(b);
            shapes.push_back(std::move(capsule));
        }
        for (int i = 0; i < kParts; ++i) {
            auto box = std::make_unique<btBoxShape>(btVector3(0.45f, 0.45f, 0.45f));
            Vector3 p = PartStart(i);
            btRigidBody* b = Add(box.get(), 1,
                                 btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                                 kPart, matrix);
            b->setDamping(Damping(0.5f, dt), Damping(0.5f, dt));
            b->setFriction(0.8f);
            b->setRestitution(0.05f);
            dynamics.push_back(b);
            shapes.push_back(std::move(box));
        }
        // Sized once here so that Step can write by index without allocating. The poses follow the
        // order of dynamics: characters first, then parts.
        drives.resize(characters.size());
        poses.resize(dynamics.size());
    }

    void Step() {
        headings.Advance(dt);
        for (int i = 0; i < kCharacters; ++i) {
            btRigidBody* b = characters[static_cast<size_t>(i)];
            Vector3 heading = headings.Of(i);
            Quaternion q = Quaternion::LookRotation(heading);
            btTransform t = b->getWorldTransform();
            t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
            // Only the rotation was replaced, so the body turns in place and the solver still does
            // the moving.
            b->setCenterOfMassTransform(t);
            btVector3 drive(heading.x * kSpeed, 0, heading.z * kSpeed);
            drives[static_cast<size_t>(i)] = drive;
            // The drive is added to the existing velocity, so falling speed and pushes from
            // earlier contacts carry on.
            b->setLinearVelocity(b->getLinearVelocity() + drive);
            // A threshold above zero switches on continuous collision for moves longer than it,
            // and the driven 0.16 per step is well past that. It is set back to 0 after the step.
            b->setCcdMotionThreshold(1e-3f);
            // Bullet doesn't move sleeping bodies, so a character that came to rest would ignore
            // its drive.
            b->activate(true);
        }
        // Zero substeps makes Bullet advance exactly once by dt, with no time accumulated or
        // interpolated between calls.
        world.stepSimulation(dt, 0, dt);
        for (int i = 0; i < kCharacters; ++i) {
            btRigidBody* b = characters[static_cast<size_t>(i)];
            btVector3 drive = drives[static_cast<size_t>(i)];
            btScalar speed = drive.length();
            btVector3 dir = drive / speed;
            btVector3 v = b->getLinearVelocity();
            // Takes back only what is left of the drive. If a wall cut the speed along it from 8
            // to 5, 5 is removed, as removing 8 would throw the body back at 3. At 10, 8 is
            // removed and 2 remains; a negative value is left alone.
            btScalar along = std::min(std::max(v.dot(dir), btScalar(0)), speed);
            b->setLinearVelocity(v - dir * along);
            b->setCcdMotionThreshold(0);
        }
        // A sleeping body hasn't moved, so its last stored pose still holds and the copy is
        // skipped.
        for (size_t i = 0; i < dynamics.size(); ++i)
            if (dynamics[i]->isActive()) poses[i] = dynamics[i]->getWorldTransform();
    }

    ~RawArena() {
        // The bodies vector is destroyed before the world, so the bodies are taken out first;
        // otherwise the world's destructor would reach freed memory.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// At 0.02 seconds a step this is two simulated seconds, in which buffers can grow and first
// contacts form before anything is counted.
constexpr int kWarmUpSteps = 100;

void BM_EngineArenaStep(benchmark::State& state) {
    EngineArena arena;
    for (int i = 0; i < kWarmUpSteps; ++i) arena.Step();
    // Read after the warm-up, so allocations made by setup and early growth stay out of the
    // figure.
    long long before = g_allocations.load();
    for (auto _ : state) arena.Step();
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineArenaStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletArenaStep(benchmark::State& state) {
    RawArena arena;
    for (int i = 0; i < kWarmUpSteps; ++i) arena.Step();
    for (auto _ : state) arena.Step();
}
BENCHMARK(BM_RawBulletArenaStep)->Unit(benchmark::kMicrosecond);

/// Both sides in one run, step for step, so that clock and cache conditions are shared.
void BM_ArenaStepEngineVsRaw(benchmark::State& state) {
    EngineArena engineArena;
    RawArena rawArena;
    for (int i = 0; i < kWarmUpSteps; ++i) {
        engineArena.Step();
        rawArena.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    long long allocations = 0, rawAllocations = 0;
    for (auto _ : state) {
        long long a0 = g_allocations.load();
        auto t0 = Clock::now();
        engineArena.Step();
        auto t1 = Clock::now();
        // This reading splits the counter between the sides: growth since a0 belongs to the engine
        // step, growth after it to the Bullet step.
        long long a1 = g_allocations.load();
        rawArena.Step();
        auto t2 = Clock::now();
        allocations += a1 - a0;
        rawAllocations += g_allocations.load() - a1;
        engineTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = engineUs / rawUs;
    state.counters["engine_allocs_per_step"] = static_cast<double>(allocations) / n;
    state.counters["raw_allocs_per_step"] = static_cast<double>(rawAllocations) / n;
}
BENCHMARK(BM_ArenaStepEngineVsRaw)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_OverlapSphereMasked(benchmark::State& state) {
    EngineArena arena;
    for (int i = 0; i < kWarmUpSteps; ++i) arena.Step();
    // The buffer's ten slots cap the result, so the hits counter can't exceed 10 even when the
    // sphere reaches more of the 20 parts.
    Collider* found[10];
    const int partMask = 1 << kPart;
    float radius = static_cast<float>(state.range(0));
    // Nothing steps inside the loop, so this position stays valid and each iteration repeats the
    // same query.
    Vector3 center = arena.characters.front()->position();
    long long before = g_allocations.load();
    int hits = 0;
    for (auto _ : state) {
        hits = Physics::OverlapSphereNonAlloc(center, radius, found, 10, partMask,
                                              QueryTriggerInteraction::UseGlobal);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["allocs_per_query"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}
// The arguments are sphere radii. Each one is a separate benchmark with an arena of its own,
// warmed up afresh.
BENCHMARK(BM_OverlapSphereMasked)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before Bullet's first allocation, since a block obtained from its default
    // allocator would otherwise be released through this free function.
    btAlignedAllocSetCustomAligned(&CountingAlignedAlloc, &CountingAlignedFree);
    benchmark::Initialize(&argc, argv);
    // A mistyped flag ends the program with code 1, before any arena is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
