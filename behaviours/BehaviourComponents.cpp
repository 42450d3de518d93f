#include "behaviours/BehaviourComponents.h"

#include "behaviours/BoneRenderer.h"
#include "behaviours/DebugDisplay.h"
#include "behaviours/DestroyOnClick.h"
#include "behaviours/MouseCursor.h"
#include "behaviours/ObjectButton.h"
#include "engine/reflect/ComponentRegistry.h"

namespace arena {

void RegisterBehaviourComponents() {
    engine::ComponentRegistry::Register<DebugDisplay>("DebugDisplay");
    engine::ComponentRegistry::Register<BoneRenderer>("BoneRenderer");
    engine::ComponentRegistry::Register<MouseCursor>("MouseCursor");
    engine::ComponentRegistry::Register<ObjectButton>("ObjectButton");
    engine::ComponentRegistry::Register<DestroyOnClick>("DestroyOnClick");
}

}  // namespace arena
