#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace arena {

/// Arrows for development aids, no effect on play. An arrow is its shaft from `position` along
/// `direction` and a head of four strokes back from the tip, each `headLength` long (a share of
/// the shaft's length) and `headAngle` degrees off the shaft, in the shaft's two cross planes,
/// so it reads from any side. A zero direction draws nothing.
///
/// ForGizmo and ForGizmoLine draw with the gizmo lines (Gizmos.h: only inside a gizmo drawer
/// while gizmos are shown); ForDebug hands the lines to the debug lines for `seconds` of game
/// time (0: the next rendered frame).
struct DrawArrow {
    static constexpr float kHeadLength = 0.25f;
    static constexpr float kHeadAngle = 20.0f;

    static void ForGizmo(engine::Vector3 position, engine::Vector3 direction, engine::Color color = engine::Color::white(),
                         float headLength = kHeadLength, float headAngle = kHeadAngle);
    /// An arrow from `from` to `to`.
    static void ForGizmoLine(engine::Vector3 from, engine::Vector3 to, engine::Color color = engine::Color::white(),
                             float headLength = kHeadLength, float headAngle = kHeadAngle);
    static void ForDebug(engine::Vector3 position, engine::Vector3 direction, engine::Color color = engine::Color::white(),
                         float seconds = 0.0f, float headLength = kHeadLength, float headAngle = kHeadAngle);

    /// The arrow's five segments (shaft first) as from/to pairs; false for a zero direction.
    static bool Segments(engine::Vector3 position, engine::Vector3 direction, float headLength, float headAngle,
                         engine::Vector3 (&points)[10]);
};

}  // namespace arena
