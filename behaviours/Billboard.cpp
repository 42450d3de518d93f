/*
 * Turns its object to match a camera's orientation in LateUpdate, after the frame's other updates.
 */
#include "behaviours/Billboard.h"

#include "engine/object/Transform.h"

namespace arena {

using namespace engine;

void Billboard::Awake() {
    if (!_camera) _camera = Camera::main();
}

void Billboard::LateUpdate() {
    if (!_camera) _camera = Camera::main();
    const Camera* camera = _camera.get();
    if (!camera) return;
    const Transform* view = camera->transform();
    // The target lies along the camera's forward from the object itself, so the camera's position
    // has no influence.
    transform()->LookAt(transform()->position() + view->forward(), view->up());
}

}  // namespace arena
