#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderDevice;
class TextSystem;
struct PassResources;

/// The interface passes' quads in pixels: consecutive quads of one texture share a draw.
/// Flush draws them in the order they were added, alpha-blended, without depth, and empties
/// the list; the caller has begun the pass.
class UiQuads {
public:
    /// Adds a quad; corners bottom-left, top-left, top-right, bottom-right; `uv` is u0, v0, u1, v1.
    void Add(const Vector3 corners[4], const float uv[4], const uint8_t color[4], TextureHandle texture);
    /// Sends the text atlas's new glyphs, then draws everything added into a target of
    /// `width` x `height` pixels. Does nothing when no quad was added.
    void Flush(RenderDevice& device, const PassResources& gpu, TextSystem& text, int width, int height);

private:
    struct Batch {
        TextureHandle texture;
        int first = 0;
        int count = 0;
    };
    std::vector<UiVertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine
