/*
 * Decides the friction and bounciness of each contact from the two bodies' materials. Once
 * installed, the two Bullet callbacks find the PhysicsBody behind each collision object and pass
 * its values to CombineMaterial, which lets Priority choose the mode.
 */
#include "engine/physics/detail/MaterialCombine.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsBody.h"

namespace engine::detail {

namespace {

int Priority(PhysicMaterialCombine m) {
    switch (m) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicsBody* pa = PhysicsBody::Of(a);
    const PhysicsBody* pb = PhysicsBody::Of(b);
    // An object without a PhysicsBody has no material here, so Bullet's own rule applies.
    if (!pa || !pb) return btManifoldResult::calculateCombinedFriction(a, b);
    // a driven body reaches its MovePosition target exactly; friction would make it fall short
    if (pa->driving || pb->driving) return 0;
    return CombineMaterial(pa->frictionCombine, pb->frictionCombine, pa->friction, pb->friction);
}

// Unlike friction, bounciness is not switched off for a driven body.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicsBody* pa = PhysicsBody::Of(a);
    const PhysicsBody* pb = PhysicsBody::Of(b);
    if (!pa || !pb) return btManifoldResult::calculateCombinedRestitution(a, b);
    return CombineMaterial(pa->bounceCombine, pb->bounceCombine, pa->bounciness, pb->bounciness);
}

}  // namespace

float CombineMaterial(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y) {
    // On equal priority both modes are the same, so swapping the bodies does not change the
    // result. Average against Maximum with 0.2 and 0.6 uses Maximum and gives 0.6.
    switch (Priority(a) >= Priority(b) ? a : b) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (x + y);
        case PhysicMaterialCombine::Minimum:
            return std::min(x, y);
        case PhysicMaterialCombine::Multiply:
            return x * y;
        case PhysicMaterialCombine::Maximum:
            return std::max(x, y);
    }
    return 0.5f * (x + y);
}

void InstallMaterialCombine() {
    // These are global function pointers, so replacing them affects every Bullet world in the
    // process.
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
}

void RestoreMaterialCombine() {
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
}

}  // namespace engine::detail
