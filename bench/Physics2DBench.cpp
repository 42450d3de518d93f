// One fixed 2D step of a crowd of boxes and circles settling in a walled pit, through the
// engine (PhysicsWorld2D::Step with its transform sync, write-back and contact bookkeeping)
// against the same bodies made in a plain b2World and stepped the same way, in the same run.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/time/Time.h"

namespace {

using namespace engine;

constexpr int kColumns = 20;
constexpr int kRows = 20;
constexpr int kWarmUpSteps = 120;
constexpr float kStep = 0.02f;

/// Where body i starts: a grid above the pit, every other one a circle.
b2Vec2 StartOf(int i) {
    return b2Vec2(-9.5f + static_cast<float>(i % kColumns) * 1.0f + (i / kColumns % 2) * 0.25f,
                  1.0f + static_cast<float>(i / kColumns) * 1.1f);
}
bool IsCircle(int i) {
    return i % 2 == 1;
}

struct Wall {
    b2Vec2 center;
    b2Vec2 half;
};
const Wall kWalls[] = {{{0.0f, -0.5f}, {12.0f, 0.5f}},
                           {{-11.5f, 12.0f}, {0.5f, 12.0f}},
                           {{11.5f, 12.0f}, {0.5f, 12.0f}}};

struct EngineCrowd {
    Engine engine;
    EngineCrowd() {
        Time::set_fixedDeltaTime(kStep);
        for (const Wall& w : kWalls) {
            GameObject* go = GameObject::Create("Wall");
            go->transform()->set_position({w.center.x, w.center.y, 0.0f});
            go->AddComponent<BoxCollider2D>()->set_size({w.half.x * 2.0f, w.half.y * 2.0f});
        }
        for (int i = 0; i < kColumns * kRows; ++i) {
            GameObject* go = GameObject::Create("Body" + std::to_string(i));
            b2Vec2 p = StartOf(i);
            go->transform()->set_position({p.x, p.y, 0.0f});
            if (IsCircle(i))
                go->AddComponent<CircleCollider2D>()->set_radius(0.45f);
            else
                go->AddComponent<BoxCollider2D>()->set_size({0.9f, 0.9f});
            go->AddComponent<Rigidbody2D>();
        }
    }
    void Step() { PhysicsWorld2D::Get().Step(); }
};

struct RawCrowd {
    b2World world{b2Vec2(0.0f, -9.81f)};
    RawCrowd() {
        for (const Wall& w : kWalls) {
            b2BodyDef def;
            def.position = w.center;
            b2PolygonShape box;
            box.SetAsBox(w.half.x, w.half.y);
            b2FixtureDef f;
            f.shape = &box;
            f.density = 1.0f;
            f.friction = 0.4f;
            world.CreateBody(&def)->CreateFixture(&f);
        }
        for (int i = 0; i < kColumns * kRows; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = StartOf(i);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef f;
            if (IsCircle(i)) {
                circle.m_radius = 0.45f;
                f.shape = &circle;
            } else {
                box.SetAsBox(0.45f, 0.45f);
                f.shape = &box;
            }
            f.density = 1.0f;
            f.friction = 0.4f;
            body->CreateFixture(&f);
            // the engine gives every dynamic body its Rigidbody2D's mass of 1
            b2MassData md;
            body->GetMassData(&md);
            float k = 1.0f / md.mass;
            md.I *= k;
            md.mass = 1.0f;
            body->SetMassData(&md);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

void BM_EngineCrowdStep(benchmark::State& state) {
    EngineCrowd crowd;
    for (int i = 0; i < kWarmUpSteps; ++i) crowd.Step();
    for (auto _ : state) crowd.Step();
}
BENCHMARK(BM_EngineCrowdStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DCrowdStep(benchmark::State& state) {
    RawCrowd crowd;
    for (int i = 0; i < kWarmUpSteps; ++i) crowd.Step();
    for (auto _ : state) crowd.Step();
}
BENCHMARK(BM_RawBox2DCrowdStep)->Unit(benchmark::kMicrosecond);

/// Both sides in one run, step for step, so that clock and cache conditions are shared. The
/// crowd falls, piles up and comes to rest within the measured steps, so begins, the busy pile
/// and sleeping bodies are all part of the figure.
void BM_CrowdStepEngineVsRaw(benchmark::State& state) {
    auto engineCrowd = std::make_unique<EngineCrowd>();
    auto rawCrowd = std::make_unique<RawCrowd>();
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineCrowd->Step();
        auto t1 = Clock::now();
        rawCrowd->Step();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = engineUs / rawUs;
}
BENCHMARK(BM_CrowdStepEngineVsRaw)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
