#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"

namespace engine {

/// One piece of build geometry: a collider's shape (scale applied) where its object stands,
/// copied when the sources are collected so a build on another thread never reads the scene.
struct NavMeshBuildSource {
    ColliderGeometry shape;
    Vector3 position;
    Quaternion rotation;
    int area = 0;  ///< area type of the walkable surface on top of it (0: walkable)
};

}  // namespace engine
