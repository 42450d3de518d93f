#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

void ExpectBounds(const Bounds& b, Vector3 center, Vector3 extents) {
    EXPECT_NEAR(b.center.x, center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, center.y, 1e-4f);
    EXPECT_NEAR(b.center.z, center.z, 1e-4f);
    EXPECT_NEAR(b.extents.x, extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, extents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, extents.z, 1e-4f);
}

TEST(ColliderGeometry, BoundsFollowPoseScaleAndCentre) {
    Engine eng;
    GameObject* go = GameObject::Create("Shape");
    go->transform()->set_position({1, 2, 3});
    go->transform()->set_localScale({2, 1, 1});
    go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));

    auto* box = go->AddComponent<BoxCollider>();
    box->set_size({1, 2, 3});
    box->set_center({1, 0, 0});
    // scaled size (2, 2, 3) turned a quarter about y: x and z swap; the centre (2, 0, 0) turns to
    // -z
    ExpectBounds(box->bounds(), {1, 2, 1}, {1.5f, 1, 1});

    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->set_radius(0.5f);
    ExpectBounds(sphere->bounds(), {1, 2, 3}, {1, 1, 1});  // by the largest scale

    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.5f);
    capsule->set_height(3.0f);
    capsule->set_direction(0);
    // along x: length 3 * 2 = 6; across (y, z) the radius keeps scale 1; the x axis turns to -z
    ExpectBounds(capsule->bounds(), {1, 2, 3}, {0.5f, 0.5f, 3.0f});
    capsule->set_direction(1);
    // along y: length 3; across (x, z) the larger scale 2 widens the radius to 1
    ExpectBounds(capsule->bounds(), {1, 2, 3}, {1, 1.5f, 1});
    capsule->set_height(1.0f);  // shorter than its width: a sphere
    ExpectBounds(capsule->bounds(), {1, 2, 3}, {1, 1, 1});
}

}  // namespace
}  // namespace engine
