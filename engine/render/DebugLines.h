#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One world-space line segment in a colour.
struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

/// Where development aids (bone lines, the gizmos of behaviour components) hand the renderer
/// lines to draw. A drawer is registered once and asked for its lines in every rendered frame,
/// on the main thread, while the scene is collected; so a frame that is never rendered (a
/// headless run) costs nothing and nothing piles up. The lines are drawn over each view after
/// its opaque, sky and transparent passes, without depth test (a bone inside a body still
/// shows), one pixel wide.
class DebugLines {
public:
    using Drawer = std::function<void(std::vector<DebugLine>& lines)>;

    /// Adds a drawer that appends its lines for this frame; returns an id for RemoveDrawer.
    static int AddDrawer(Drawer drawer);
    /// Stops the drawer with this id (also from inside a drawer).
    static void RemoveDrawer(int id);
    static int drawerCount();

    /// A line drawn in the rendered frames of the next `seconds` of game time, or in the next
    /// rendered frame only when `seconds` is 0 or less. At most kMaxTimedLines wait at once (the
    /// oldest go first), so a run that renders nothing keeps a bounded list.
    static void DrawLine(Vector3 from, Vector3 to, Color color, float seconds = 0.0f);
    static constexpr size_t kMaxTimedLines = 4096;
    static size_t timedLineCount();

    /// Clears `lines` and fills it from every drawer, in the order they were added, then the
    /// timed lines, then the gizmos (Gizmos.h).
    static void Collect(std::vector<DebugLine>& lines);
};

}  // namespace engine
