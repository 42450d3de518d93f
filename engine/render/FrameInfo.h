#pragma once

namespace engine {

/// Counts of the last drawn frame, for tests and benchmarks.
struct FrameInfo {
    int renderers = 0;     ///< mesh renderers collected
    int batches = 0;       ///< opaque draw calls (one per material shader, texture and mesh)
    int labels = 0;
    int canvases = 0;
    int drawCalls = 0;     ///< all device draws of the frame
    bool shadows = false;
    int particleSystems = 0;  ///< systems with live particles drawn
    int particles = 0;
    int imageEffects = 0;     ///< OnRenderImage calls
    int foldedGrades = 0;     ///< cameras whose one effect, a grade, the world shaders drew
};

}  // namespace engine
