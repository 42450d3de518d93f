// One whole 60-game-second match of the real scene, played headless by the autopilot, at 10, 50,
// 200 and 1,000 bots: x_realtime is game seconds per wall second of the whole frame loop. Beside
// it, the match's fixed step (the physics phase of the frame: transform sync, drives, the Bullet
// step, write-back and the contact callbacks the game handles) against a plain
// btDiscreteDynamicsWorld built in the same run from the same bodies: once per game second every
// enabled collider of the scene, with its body's mass, velocity and rotation lock, is copied
// into a fresh raw world whose step is timed, and that second's engine steps are set against as
// many raw steps. The raw world has no layer filter, no drives and no contact reports, so it is
// the floor the engine's step is measured against. Sampling time is left out of x_realtime.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Autopilot.h"
#include "app/MatchRunner.h"
#include "app/RunStart.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameStaticDataContainer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace engine;

constexpr double kMatchSeconds = 60.0;
constexpr int kRawWarmSteps = 3;
constexpr int kRawTimedSteps = 10;

/// The scene's bodies rebuilt in a plain Bullet world.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btCollisionShape* Shape(const ColliderGeometry& g) {
        std::unique_ptr<btCollisionShape> shape;
        switch (g.shape) {
            case ColliderGeometry::Shape::Box:
                shape = std::make_unique<btBoxShape>(btVector3(g.halfExtents.x, g.halfExtents.y, g.halfExtents.z));
                break;
            case ColliderGeometry::Shape::Sphere: shape = std::make_unique<btSphereShape>(g.radius); break;
            case ColliderGeometry::Shape::Capsule:
                if (g.direction == 0) shape = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
                else if (g.direction == 2) shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
                else shape = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
                break;
        }
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    explicit RawWorld(Scene& scene) {
        world.setGravity(btVector3(0, -9.81f, 0));
        std::map<GameObject*, std::vector<Collider*>> byObject;
        std::vector<GameObject*> order;
        for (GameObject* root : scene.GetRootGameObjects())
            for (Collider* c : root->GetComponentsInChildren<Collider>())
                if (c->enabled() && !c->isTrigger()) {
                    if (byObject[c->gameObject()].empty()) order.push_back(c->gameObject());
                    byObject[c->gameObject()].push_back(c);
                }
        for (GameObject* object : order) {
            Transform* t = object->transform();
            auto compound = std::make_unique<btCompoundShape>();
            for (Collider* c : byObject[object]) {
                ColliderGeometry g = c->Geometry(t->lossyScale());
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(g.center.x, g.center.y, g.center.z)),
                                        Shape(g));
            }
            Rigidbody* rb = object->GetComponent<Rigidbody>();
            const float mass = rb && !rb->isKinematic() ? rb->mass() : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (mass > 0) compound->calculateLocalInertia(mass, inertia);
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                mass, nullptr, compound.get(), inertia));
            body->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
            if (rb && mass > 0) {
                const Vector3 v = rb->velocity();
                body->setLinearVelocity(btVector3(v.x, v.y, v.z));
                if (rb->freezeRotation()) body->setAngularFactor(btVector3(0, 0, 0));
                body->setActivationState(DISABLE_DEACTIVATION);
            } else if (rb) {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            world.addRigidBody(body.get());
            shapes.push_back(std::move(compound));
            bodies.push_back(std::move(body));
        }
    }
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_Match(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    const auto dataDir = std::filesystem::temp_directory_path() / ("stackarena-matchbench-" + std::to_string(::getpid()));
    Log::SetStderrEnabled(false);
    for (auto _ : state) {
        Application::SetDataFolder(dataDir);
        EngineOptions options;
        options.deterministic = true;
        arena::RunStart start(options);
        Engine& engine = start.engine();
        auto data = Resources::Load<arena::GameStaticDataContainer>("StaticData");
        data->GameParams.BotsCount = static_cast<uint32_t>(bots);
        Random::InitState(1);
        auto scripted = std::make_unique<ScriptedPointer>();
        arena::Autopilot autopilot(*scripted);
        InputSystem::Get().SetSource(std::move(scripted));

        // the physics phase of every fixed step, timed between hooks that run first and last
        Clock::time_point stepStart;
        double stepSeconds = 0.0;
        long long steps = 0;
        engine.AddHook(LoopPhase::PhysicsStep, INT_MIN, [&] { stepStart = Clock::now(); });
        engine.AddHook(LoopPhase::PhysicsStep, INT_MAX, [&] {
            stepSeconds += std::chrono::duration<double>(Clock::now() - stepStart).count();
            ++steps;
        });

        std::ostringstream lines;
        arena::MatchRunner::Options run;
        run.matches = 1;
        run.matchSeconds = kMatchSeconds;
        arena::MatchRunner runner(run, &autopilot, lines);
        const double gameStart = Time::time();
        const Clock::time_point wallStart = Clock::now();
        if (auto problem = start.LoadStartScene()) {
            state.SkipWithError(problem->c_str());
            break;
        }
        // once per game second the scene's bodies are copied into a raw world and a few raw
        // steps are timed; that second's engine steps are set against as many raw ones
        const float dt = Time::fixedDeltaTime();
        double rawSeconds = 0.0, samplingSeconds = 0.0, nextSample = gameStart + 1.0;
        long long stepsAtSample = 0, bodies = 0, samples = 0;
        auto sample = [&] {
            const Clock::time_point from = Clock::now();
            RawWorld raw(*SceneManager::GetActiveScene());
            for (int i = 0; i < kRawWarmSteps; ++i) raw.world.stepSimulation(dt, 0, dt);
            const Clock::time_point rawStart = Clock::now();
            for (int i = 0; i < kRawTimedSteps; ++i) raw.world.stepSimulation(dt, 0, dt);
            const double perStep = std::chrono::duration<double>(Clock::now() - rawStart).count() / kRawTimedSteps;
            rawSeconds += perStep * static_cast<double>(steps - stepsAtSample);
            stepsAtSample = steps;
            bodies += static_cast<long long>(raw.bodies.size());
            ++samples;
            samplingSeconds += std::chrono::duration<double>(Clock::now() - from).count();
        };
        while (!runner.done()) {
            runner.Step();
            if (Time::time() >= nextSample) {
                sample();
                nextSample += 1.0;
            }
        }
        sample();
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count() - samplingSeconds;
        const double game = Time::time() - gameStart;

        const double matchUs = 1e6 * stepSeconds / static_cast<double>(steps);
        const double rawUs = 1e6 * rawSeconds / static_cast<double>(steps);
        state.counters["x_realtime"] = game / wall;
        state.counters["game_s"] = game;
        state.counters["match_step_us"] = matchUs;
        state.counters["raw_step_us"] = rawUs;
        state.counters["step_ratio"] = matchUs / rawUs;
        state.counters["raw_bodies_avg"] = static_cast<double>(bodies) / static_cast<double>(samples);
        state.counters["physics_share"] = stepSeconds / wall;
        state.SetLabel(runner.results().empty() ? "no result" : runner.results().front().result);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_Match)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
