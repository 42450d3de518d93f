#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

/// Registers the animation components for scene and template files.
void RegisterAnimComponents() {
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace engine
