#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/SceneFrame.h"

namespace engine {

/// The device objects the passes draw with. The renderer makes and destroys them; the passes
/// only use them. A handle the device could not make is null, and what it draws is skipped by
/// the device.
struct PassResources {
    ShaderHandle lit, unlit, depth, sky, ui;
    GeometryHandle meshes[SceneFrame::kGeometries];  ///< indexed by SceneFrame geometry, instanced
    int indexCount[SceneFrame::kGeometries] = {};
    GeometryHandle fullscreen;  ///< one triangle over the whole viewport, for the sky
    BufferHandle uiVertices;    ///< refilled by every interface batch
    GeometryHandle uiGeometry;
    TextureHandle white;        ///< 1x1 white, for untextured draws
    RenderTargetHandle shadow;  ///< the shadow map; null when shadows are off
    // made on the first frame that has particles or line bands
    ShaderHandle particle, band;
    BufferHandle bandVertices;
    GeometryHandle bandGeometry;
};

}  // namespace engine
