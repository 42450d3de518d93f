#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents();
void RegisterAnimComponents();
void RegisterRenderComponents();
void RegisterUiComponents();
void RegisterCameraRigComponents();

/// Registers the engine's own component types for scene and template files.
void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterCameraRigComponents();
}

}  // namespace engine
