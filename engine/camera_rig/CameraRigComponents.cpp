#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

/// Registers the virtual cameras and the brain for scene and template files.
void RegisterCameraRigComponents() {
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<CameraBrain>("CameraBrain");
}

}  // namespace engine
