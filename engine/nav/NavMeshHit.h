#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// The answer of a navigation-mesh query.
struct NavMeshHit {
    Vector3 position;       ///< the point on the mesh
    float distance = 0.0f;  ///< from the query point
    int mask = 0;           ///< area mask of the polygon (1 << area)
    bool hit = false;
};

}  // namespace engine
