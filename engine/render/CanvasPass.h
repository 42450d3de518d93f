#pragma once

#include "engine/render/SceneFrame.h"

namespace engine {

class RenderDevice;
class TextSystem;
class UiQuads;
struct PassResources;

/// Draws the collected canvas elements in order through `quads` into a `width` x `height`
/// interface pass the caller has begun, then flushes them. Images are one quad, or nine
/// patches when sliced (corners a quarter of the picture, at most half the rectangle); an
/// image whose sprite cannot load is a magenta quad. Texts are laid out in their rectangle at
/// their alignment, wrapping at its width; a best-fit text takes the largest size of its range
/// that fits without breaking a word, else the smallest.
void CanvasPass(RenderDevice& device, const PassResources& gpu, const SceneFrame& frame, TextSystem& text,
                UiQuads& quads, int width, int height);

}  // namespace engine
