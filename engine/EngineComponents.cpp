#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents();
void RegisterPhysics2DComponents();
void RegisterAnimComponents();
void RegisterRenderComponents();
void RegisterUiComponents();
void RegisterCameraRigComponents();
void RegisterAudioComponents();

/// Registers the engine's own component types for scene and template files.
void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterPhysics2DComponents();
    RegisterAnimComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterCameraRigComponents();
    RegisterAudioComponents();
}

}  // namespace engine
