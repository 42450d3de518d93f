#pragma once

#include "engine/render/SceneFrame.h"

namespace engine {

class RenderDevice;
class TextSystem;
class UiQuads;
struct PassResources;

// The world's passes, plain functions over a collected frame: each draws with the device and
// the renderer's resources and reads nothing else. The caller begins the device pass each
// draws into (the shadow pass begins its own) and uploads frame.instances first.

/// Draws the shadow casters of the opaque batches into the shadow map, `viewportSize` texels
/// square, clearing its depth first when `clear`. False (and nothing drawn) when
/// frame.shadows is off.
bool ShadowPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, int viewportSize, bool clear);
/// Draws the opaque batches lit (or unlit) as `view` sees them, one instanced draw a batch;
/// returns the number of draws.
int OpaquePass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view);
/// Fills what the opaque pass left empty with the sky's gradient and sun.
void SkyPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view);
/// Draws the transparent items back to front, blended, one draw each.
void TransparentPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame,
                     const SceneFrame::View& view);
/// Draws the line renderers' bands (frame.ribbons, uploaded to gpu.bandVertices), depth tested
/// and blended; false when there are none.
bool BandPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view);
/// Draws each particle system's particles as squares facing the view, one instanced draw a
/// system; returns the number of draws.
int ParticlePass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, const SceneFrame::View& view);
/// Draws the name labels, outlined, through `quads` into a `width` x `height` interface pass
/// and flushes them; returns the number of labels.
int LabelPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, TextSystem& text,
              UiQuads& quads, int width, int height);

}  // namespace engine
