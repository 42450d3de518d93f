#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/SceneFrame.h"

namespace engine {

/// Where the sun's shadow map lies for a view: an orthographic box along the sun.
///
/// Across the sun it covers what of the shadow receivers the view sees up to `distance` from its
/// camera: each receiver's box is cut by the view's frustum, itself cut at that distance, so the
/// empty air of the frustum and the floor behind the camera take no texels. Along the sun it
/// reaches every caster whose box overlaps that region, so what stands between the sun and the
/// region still casts into it. When no receiver is in view, the map covers all the receivers.
///
/// Its sides are rounded up to whole metres and its corner moved by whole texels of a
/// `mapSize` map, so while the camera glides and the region keeps its size, the texels stay
/// where they were and shadow edges do not crawl.
struct ShadowFit {
    struct Box {
        Bounds bounds;
        bool casts = false;
        bool receives = false;
    };
    struct Result {
        Matrix4x4 lightViewProj;
        float depthRange = 1.0f;  ///< metres between the map's near and far planes
    };
    static Result Fit(const SceneFrame::View& view, const std::vector<Box>& boxes, Vector3 sunForward,
                      float distance, int mapSize);
};

}  // namespace engine
