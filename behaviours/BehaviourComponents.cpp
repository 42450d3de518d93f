#include "behaviours/BehaviourComponents.h"

#include "behaviours/BoneRenderer.h"
#include "behaviours/BrightnessEffect.h"
#include "behaviours/CameraDepthTextureModeChanger.h"
#include "behaviours/CircleLineRenderer.h"
#include "behaviours/DebugDisplay.h"
#include "behaviours/EffectController.h"
#include "behaviours/TextureMover.h"
#include "engine/reflect/ComponentRegistry.h"

namespace arena {

void RegisterBehaviourComponents() {
    engine::ComponentRegistry::Register<DebugDisplay>("DebugDisplay");
    engine::ComponentRegistry::Register<BoneRenderer>("BoneRenderer");
    engine::ComponentRegistry::Register<TextureMover>("TextureMover");
    engine::ComponentRegistry::Register<CircleLineRenderer>("CircleLineRenderer");
    engine::ComponentRegistry::Register<EffectController>("EffectController");
    engine::ComponentRegistry::Register<BrightnessEffect>("BrightnessEffect");
    engine::ComponentRegistry::Register<CameraDepthTextureModeChanger>("CameraDepthTextureModeChanger");
}

}  // namespace arena
