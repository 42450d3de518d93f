/*
 * Turns the design data's level size and the three margins into two rectangles on the virtual
 * camera, recomputed on every late update, so a changed margin takes effect on the next one.
 */
#include "game/ArenaCameraBounds.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/object/Transform.h"
#include "game/GameStaticDataContainer.h"

namespace arena {

void ArenaCameraBounds::LateUpdate() {
    auto* camera = GetComponent<engine::VirtualCamera>();
    auto* data = FindManager<GameStaticDataContainer>();
    if (!camera || !data) return;
    const float hx = data->GameParams.LevelSize.x * 0.5f;
    const float hz = data->GameParams.LevelSize.y * 0.5f;
    // a margin wider than the arena leaves the middle line, never an inverted area
    const float side = std::min(sideMargin, hx);
    const float inset = std::min(wallInset, std::min(hx, hz));
    camera->confine = true;
    // For a 40 by 40 level and the default margins, x runs from -12 to 12 and z from -20 to 8.
    camera->followArea = engine::Rect(-hx + side, -hz, 2.0f * (hx - side), std::max(0.0f, 2.0f * hz - farMargin));
    camera->positionArea = engine::Rect(-hx + inset, -hz + inset, 2.0f * (hx - inset), 2.0f * (hz - inset));
    engine::Transform* followed = camera->follow.get();
    // The descendant search runs only when the followed transform changes.
    if (followed == _followed.get()) return;
    _followed = followed;
    camera->keepInFrame = followed ? GameObjectUtils::FindDescendentTransform(followed, "Top") : nullptr;
}

}  // namespace arena
