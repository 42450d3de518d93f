#include "game/GameComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "engine/resources/DataAsset.h"
#include "game/BotController.h"
#include "game/Character.h"
#include "game/CharacterDieEffect.h"
#include "game/GM.h"
#include "game/Joystick.h"
#include "game/Part.h"
#include "game/SampleSceneCameraManager.h"
#include "game/UserController.h"
#include "game/GameStaticDataContainer.h"
#include "services/ads/AdsComponents.h"
#include "ui/WindowComponents.h"

namespace arena {

void RegisterGameComponents() {
    RegisterWindowComponents();
    RegisterAdsComponents();
    engine::ComponentRegistry::Register<GM>("GM");
    engine::ComponentRegistry::Register<Part>("Part");
    engine::ComponentRegistry::Register<Character>("Character");
    engine::ComponentRegistry::Register<CharacterDieEffect>("CharacterDieEffect");
    engine::ComponentRegistry::Register<Joystick>("Joystick");
    engine::ComponentRegistry::Register<UserController>("UserController");
    engine::ComponentRegistry::Register<BotController>("BotController");
    engine::ComponentRegistry::Register<SampleSceneCameraManager>("SampleSceneCameraManager");
    engine::DataAsset::Register<GameStaticDataContainer>("GameStaticDataContainer");
    engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
}

}  // namespace arena
