#include "engine/reflect/ComponentRegistry.h"

namespace engine {

/// Registers the engine's own component types for scene and template files.
void RegisterEngineComponents() {}

}  // namespace engine
