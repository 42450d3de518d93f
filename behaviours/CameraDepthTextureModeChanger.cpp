/*
 * Writes the configured flags to the main camera on each enabling.
 */
#include "behaviours/CameraDepthTextureModeChanger.h"

namespace arena {

void CameraDepthTextureModeChanger::OnEnable() {
    if (engine::Camera* camera = engine::Camera::main()) camera->depthTextureMode = DepthTextureMode;
}

}  // namespace arena
