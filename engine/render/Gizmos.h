#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/DebugLines.h"

namespace engine {

/// Development drawings: world-space lines that components draw while gizmos are shown (F2 in
/// the window; off at start), drawn with the debug lines (DebugLines.h: over the scene, without
/// depth test, one pixel wide). A component registers a drawer once; in every rendered frame
/// with gizmos on, each drawer runs in the order they were added, and the DrawLine calls it
/// makes become that frame's lines. DrawLine outside a drawer, or with gizmos off, draws
/// nothing, so nothing piles up in frames that are never rendered.
class Gizmos {
public:
    using Drawer = std::function<void()>;

    static bool enabled();
    static void set_enabled(bool value);

    /// The colour the next DrawLine calls use; white at the start of every drawer.
    static Color color;

    static void DrawLine(Vector3 from, Vector3 to);
    /// A line from `from` along `direction` (its length included).
    static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }

    static int AddDrawer(Drawer drawer);
    static void RemoveDrawer(int id);

    /// Runs the drawers (when gizmos are on), appending their lines; DebugLines::Collect calls it.
    static void Collect(std::vector<DebugLine>& lines);
};

}  // namespace engine
