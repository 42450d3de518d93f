/*
 * Hands the main camera to the canvas beside it on enable; a later camera change waits for the
 * next enable.
 */
#include "ui/CanvasScreenSpaceCameraAutoCamera.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace arena {

void CanvasScreenSpaceCameraAutoCamera::OnEnable() {
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->set_worldCamera(engine::Camera::main());
}

}  // namespace arena
