#pragma once

#include <vector>

#include "engine/render/DebugLines.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneFrame.h"

namespace engine {

class RenderDevice;

/// Draws a frame's debug lines into the current device pass as a view sees them: one line
/// draw, unlit, blended by the lines' alpha, no depth test. Owns its shader and vertex buffer;
/// the renderer makes it on the first frame that has lines, so frames without any make and
/// draw nothing extra.
class DebugLinePass {
public:
    explicit DebugLinePass(RenderDevice& device);
    ~DebugLinePass();
    DebugLinePass(const DebugLinePass&) = delete;
    DebugLinePass& operator=(const DebugLinePass&) = delete;

    /// Uploads `lines` once per frame; call before the views are drawn.
    void Upload(const std::vector<DebugLine>& lines);
    /// Draws what Upload gave; returns the number of draws (0 or 1).
    int Draw(const SceneFrame::View& view);

private:
    RenderDevice& device_;
    ShaderHandle shader_;
    BufferHandle vertices_;
    GeometryHandle geometry_;
    std::vector<LineVertex> staging_;
    int count_ = 0;
};

}  // namespace engine
