#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "core/CoroutineManager.h"
#include "engine/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"
#include "game/Layers.h"
#include "game/NavBuilderHelper.h"
#include "game/NavMeshUtils.h"
#include "support/LogCapture.h"

using namespace arena;
using engine::Vector3;

namespace {

constexpr int GROUND_MASK = 1 << Layers::GROUND;

/// A 40 x 40 floor (top at y = 0) on the ground layer, built into a fresh engine.
class NavMeshes : public ::testing::Test {
protected:
    NavMeshes() {
        engine::Random::InitState(7);
        NavBuilderHelper::BoundsCenter = Vector3(0, 0, 0);
        NavBuilderHelper::BoundsSize = Vector3(512, 512, 512);
        AddBox("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    }
    ~NavMeshes() override {
        NavBuilderHelper::BoundsCenter = Vector3(0, 0, 0);
        NavBuilderHelper::BoundsSize = Vector3(512, 512, 512);
    }

    engine::GameObject* AddBox(const std::string& name, Vector3 center, Vector3 size, int layer = Layers::GROUND) {
        auto* object = engine::GameObject::Create(name);
        object->set_layer(layer);
        object->transform()->set_position(center);
        object->AddComponent<engine::BoxCollider>()->set_size(size);
        return object;
    }

    /// Whether the point lies on the live mesh: the mesh's nearest point is right above or below.
    static bool OnMesh(Vector3 p) {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(p, hit, 0.3f, 1)) return false;
        return std::hypot(hit.position.x - p.x, hit.position.z - p.z) < 0.01f;
    }

    /// Steps (letting real time pass for the worker) until no background update is left.
    void FinishUpdates() {
        for (int i = 0; i < 2000 && NavBuilderHelper::IsUpdating(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.Step();
        }
        ASSERT_FALSE(NavBuilderHelper::IsUpdating());
    }

    testsupport::LogCapture log;
    engine::Engine engine;
};

}  // namespace

TEST_F(NavMeshes, RandomPointsLieOnTheMeshInsideTheRadius) {
    NavBuilderHelper::Build(GROUND_MASK);
    EXPECT_TRUE(log.Contains("Sources found: 1"));
    struct Case {
        Vector3 center;
        float radius;
    };
    // the middle, a corner where most of the circle is off the floor, a tiny radius, a point
    // above the floor
    const Case cases[] = {{{0, 0, 0}, 5.0f}, {{19.0f, 0, 19.0f}, 4.0f}, {{3, 0, -2}, 0.4f}, {{-8, 1.5f, 6}, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.center.x);
        for (int i = 0; i < 100; ++i) {
            auto point = NavMeshUtils::TryGetRandomPosition(c.center, c.radius);
            ASSERT_TRUE(point.has_value());
            EXPECT_LE(Vector3::Distance(*point, c.center), c.radius);
            EXPECT_NEAR(point->y, 0.0f, 0.2f);
            EXPECT_TRUE(OnMesh(*point));
            // the agent radius keeps the mesh off the floor's rim
            EXPECT_LE(std::fabs(point->x), 19.6f);
            EXPECT_LE(std::fabs(point->z), 19.6f);
        }
    }
}

TEST_F(NavMeshes, TheSameSeedDrawsTheSamePoints) {
    NavBuilderHelper::Build(GROUND_MASK);
    engine::Random::InitState(11);
    Vector3 first = NavMeshUtils::GetRandomPosition(Vector3(0, 0, 0), 6.0f);
    Vector3 second = NavMeshUtils::GetRandomPosition(Vector3(0, 0, 0), 6.0f);
    engine::Random::InitState(11);
    EXPECT_EQ(NavMeshUtils::GetRandomPosition(Vector3(0, 0, 0), 6.0f), first);
    EXPECT_EQ(NavMeshUtils::GetRandomPosition(Vector3(0, 0, 0), 6.0f), second);
    EXPECT_NE(first, second);
}

TEST_F(NavMeshes, ObstaclesLeaveHoles) {
    AddBox("Crate", Vector3(6, 1.5f, 6), Vector3(4, 3, 4));
    auto* ball = engine::GameObject::Create("Ball");
    ball->set_layer(Layers::GROUND);
    ball->transform()->set_position(Vector3(-6, 1.0f, -6));
    ball->AddComponent<engine::SphereCollider>()->set_radius(1.5f);
    // a log lying along x and turned 90 degrees about y, so it lies along z: 4 long, 1.5 thick
    auto* lyingLog = engine::GameObject::Create("Log");
    lyingLog->set_layer(Layers::GROUND);
    lyingLog->transform()->set_position(Vector3(0, 0.75f, -12));
    lyingLog->transform()->set_rotation(engine::Quaternion::Euler(0, 90, 0));
    auto* capsule = lyingLog->AddComponent<engine::CapsuleCollider>();
    capsule->set_direction(0);
    capsule->set_radius(0.75f);
    capsule->set_height(4.0f);
    NavBuilderHelper::Build(GROUND_MASK);
    EXPECT_TRUE(log.Contains("Sources found: 4"));

    EXPECT_FALSE(OnMesh(Vector3(6, 0, 6)));
    EXPECT_FALSE(OnMesh(Vector3(-6, 0, -6)));
    EXPECT_TRUE(OnMesh(Vector3(0, 0, 0)));
    EXPECT_FALSE(OnMesh(Vector3(0, 0, -12)));
    EXPECT_FALSE(OnMesh(Vector3(0, 0, -13.5f)));  // along the log
    EXPECT_TRUE(OnMesh(Vector3(2.0f, 0, -12)));    // beside it, clear of radius and agent
    EXPECT_TRUE(OnMesh(Vector3(0, 0, -15.0f)));    // past its end
    for (int i = 0; i < 200; ++i) {
        Vector3 p = NavMeshUtils::GetRandomPosition(Vector3(6, 0, 6), 4.0f);
        if (p.y > 1.0f) continue;  // the crate's top is walkable too
        // the crate reaches 2 from its centre, the agent keeps 0.5 from it
        EXPECT_GE(std::max(std::fabs(p.x - 6), std::fabs(p.z - 6)), 2.3f) << p.x << ", " << p.z;
    }
    for (int i = 0; i < 200; ++i) {
        Vector3 p = NavMeshUtils::GetRandomPosition(Vector3(-6, 0, -6), 4.0f);
        EXPECT_GE(std::hypot(p.x + 6, p.z + 6), 1.7f) << p.x << ", " << p.z;
    }
}

TEST_F(NavMeshes, ABoxWithoutAWalkableFloorGivesNoPointAndSaysSo) {
    struct Case {
        const char* name;
        int mask;
        Vector3 boxCenter;
    };
    // no layers; only thin posts; the box placed away from everything
    const Case cases[] = {{"empty mask", 0, {0, 0, 0}},
                          {"posts only", 1 << Layers::BORDER, {0, 0, 0}},
                          {"box elsewhere", GROUND_MASK, {1000, 0, 0}}};
    AddBox("Post", Vector3(2, 1.5f, 2), Vector3(0.3f, 3, 0.3f), Layers::BORDER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        NavBuilderHelper::BoundsCenter = c.boxCenter;
        NavBuilderHelper::Build(c.mask);
        ASSERT_NE(NavBuilderHelper::navMeshData(), nullptr);
        EXPECT_EQ(NavBuilderHelper::navMeshData()->polygonCount(), 0);
        EXPECT_TRUE(log.Contains("no walkable surface"));
        EXPECT_FALSE(NavMeshUtils::TryGetRandomPosition(Vector3(2, 0, 2), 5.0f).has_value());
        EXPECT_EQ(NavMeshUtils::GetRandomPosition(Vector3(2, 0, 2), 5.0f), Vector3(0, 0, 0));
        EXPECT_TRUE(log.Contains("NavMeshUtils: no walkable place within 5"));
    }
}

TEST_F(NavMeshes, TheDefaultBoxIgnoresGeometryBeyond256Units) {
    AddBox("FarFloor", Vector3(300, -0.5f, 0), Vector3(20, 1, 20));
    NavBuilderHelper::Build(GROUND_MASK);
    EXPECT_TRUE(log.Contains("Sources found: 1"));
    EXPECT_FALSE(NavMeshUtils::TryGetRandomPosition(Vector3(300, 0, 0), 5.0f).has_value());
    EXPECT_TRUE(NavMeshUtils::TryGetRandomPosition(Vector3(0, 0, 0), 5.0f).has_value());
}

TEST_F(NavMeshes, BuildingAgainLeavesExactlyOneMeshLive) {
    NavBuilderHelper::Build(GROUND_MASK);
    NavBuilderHelper::Build(GROUND_MASK);
    EXPECT_EQ(engine::NavMesh::Get().liveCount(), 1);
}

TEST_F(NavMeshes, RebuildsRequestedDuringARebuildAreCoalescedIntoOne) {
    engine::GameObject::Create("Host")->AddComponent<CoroutineManager>();
    NavBuilderHelper::Build(GROUND_MASK);
    auto data = NavBuilderHelper::navMeshData();
    uint32_t version = data->version();
    AddBox("Crate", Vector3(6, 1.5f, 6), Vector3(4, 3, 4));

    NavBuilderHelper::UpdateNavmeshData();
    NavBuilderHelper::UpdateNavmeshData();
    NavBuilderHelper::UpdateNavmeshData();
    EXPECT_TRUE(NavBuilderHelper::IsUpdating());
    // the worker's result waits for the main thread: the live mesh is the old one meanwhile
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(data->version(), version);
    EXPECT_TRUE(OnMesh(Vector3(6, 0, 6)));

    FinishUpdates();
    EXPECT_EQ(NavBuilderHelper::updatesFinished(), 2);  // the first and one for both requests
    int finishedLines = 0;
    for (const auto& line : log.lines)
        if (line.message.rfind("Update finished ", 0) == 0) ++finishedLines;
    EXPECT_EQ(finishedLines, 2);
    EXPECT_EQ(NavBuilderHelper::navMeshData(), data);  // updated in place
    EXPECT_NE(data->version(), version);
    EXPECT_FALSE(OnMesh(Vector3(6, 0, 6)));
    EXPECT_EQ(engine::NavMesh::Get().liveCount(), 1);

    NavBuilderHelper::UpdateNavmeshData();  // after the last one finished: a fresh update
    FinishUpdates();
    EXPECT_EQ(NavBuilderHelper::updatesFinished(), 3);
}

TEST_F(NavMeshes, AnUpdateBeforeAnyBuildOnlyWarns) {
    NavBuilderHelper::UpdateNavmeshData();
    EXPECT_FALSE(NavBuilderHelper::IsUpdating());
    EXPECT_TRUE(log.Contains("no mesh has been built yet"));
}
