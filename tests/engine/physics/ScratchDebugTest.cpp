/*
 * Prints how many colliders an overlap query finds at a new static box before and after a physics
 * step, first in an unstepped world and then in one already stepped; it checks nothing itself.
 */
#include <gtest/gtest.h>
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
namespace engine {
TEST(Scratch, FreshStatic) {
    Engine eng;
    Collider* found[4];
    GameObject* a = test::PhysicsScene::StaticBox("A", {0, 0, 0}, {1, 1, 1}, 10);
    printf("fresh: %d\n", Physics::OverlapSphereNonAlloc({0,0,0}, 0.2f, found, 4));
    test::PhysicsScene::Steps(1);
    printf("after step: %d\n", Physics::OverlapSphereNonAlloc({0,0,0}, 0.2f, found, 4));
    // B spans x 2.5 to 3.5, clear of A.
    GameObject* b = test::PhysicsScene::StaticBox("B", {3, 0, 0}, {1, 1, 1}, 10);
    printf("second fresh: %d\n", Physics::OverlapSphereNonAlloc({3,0,0}, 0.2f, found, 4));
    test::PhysicsScene::Steps(1);
    printf("second after step: %d\n", Physics::OverlapSphereNonAlloc({3,0,0}, 0.2f, found, 4));
    (void)a; (void)b;
}
}
