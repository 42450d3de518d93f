#include "behaviours/BehaviourComponents.h"

#include "behaviours/BoneRenderer.h"
#include "behaviours/DebugDisplay.h"
#include "engine/reflect/ComponentRegistry.h"

namespace arena {

void RegisterBehaviourComponents() {
    engine::ComponentRegistry::Register<DebugDisplay>("DebugDisplay");
    engine::ComponentRegistry::Register<BoneRenderer>("BoneRenderer");
}

}  // namespace arena
