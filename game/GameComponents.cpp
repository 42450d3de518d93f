/*
 * Ties the type names used in data files to C++ classes. RegisterGameComponents first runs the
 * registration functions of the window, device service, ads, rewards and behaviour groups, then
 * enters the game's own components in ComponentRegistry and its data containers in DataAsset. The
 * sound, match moments and colour grade assets go in through functions of their own classes. The
 * results live in the engine's registries, so the call has to come before a file naming one of
 * these types is read.
 */
#include "game/GameComponents.h"

#include "behaviours/BehaviourComponents.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/DataAsset.h"
#include "game/ArenaCameraBounds.h"
#include "game/BotController.h"
#include "game/Character.h"
#include "game/CharacterDieEffect.h"
#include "game/FailWindow.h"
#include "game/GM.h"
#include "game/MainMenuWindow.h"
#include "game/OffscreenArrows.h"
#include "game/SampleSceneManager.h"
#include "game/StartWindow.h"
#include "game/WinWindow.h"
#include "game/Joystick.h"
#include "game/LevelLook.h"
#include "game/StackHeightLabel.h"
#include "game/PartRefill.h"
#include "game/CameraColorGrade.h"
#include "game/MatchMomentsSettings.h"
#include "game/MatchMusic.h"
#include "game/MatchSounds.h"
#include "game/Part.h"
#include "game/SampleSceneCameraManager.h"
#include "game/UserController.h"
#include "game/GameStaticDataContainer.h"
#include "rewards/RewardsComponents.h"
#include "services/DeviceServiceComponents.h"
#include "services/sound/SoundManager.h"
#include "services/ads/AdsComponents.h"
#include "ui/WindowComponents.h"

namespace arena {

void RegisterGameComponents() {
    RegisterWindowComponents();
    RegisterDeviceServiceComponents();
    RegisterAdsComponents();
    RegisterRewardsComponents();
    RegisterBehaviourComponents();
    // The string is what files refer to, so renaming a class must leave it alone or change the
    // files as well. For GM, Character, CharacterDieEffect and FailWindow it also equals the text
    // their TypeName() returns.
    engine::ComponentRegistry::Register<GM>("GM");
    engine::ComponentRegistry::Register<Part>("Part");
    engine::ComponentRegistry::Register<Character>("Character");
    engine::ComponentRegistry::Register<LevelLook>("LevelLook");
    engine::ComponentRegistry::Register<CharacterLook>("CharacterLook");
    engine::ComponentRegistry::Register<PartLook>("PartLook");
    engine::ComponentRegistry::Register<StackHeightLabel>("StackHeightLabel");
    engine::ComponentRegistry::Register<PartRefill>("PartRefill");
    engine::ComponentRegistry::Register<CharacterDieEffect>("CharacterDieEffect");
    engine::ComponentRegistry::Register<Joystick>("Joystick");
    engine::ComponentRegistry::Register<UserController>("UserController");
    engine::ComponentRegistry::Register<SampleSceneManager>("SampleSceneManager");
    engine::ComponentRegistry::Register<MainMenuWindow>("MainMenuWindow");
    engine::ComponentRegistry::Register<StartWindow>("StartWindow");
    engine::ComponentRegistry::Register<WinWindow>("WinWindow");
    engine::ComponentRegistry::Register<FailWindow>("FailWindow");
    engine::ComponentRegistry::Register<BotController>("BotController");
    engine::ComponentRegistry::Register<SampleSceneCameraManager>("SampleSceneCameraManager");
    engine::ComponentRegistry::Register<ArenaCameraBounds>("ArenaCameraBounds");
    // Data containers are assets rather than components on an object, hence the other registry.
    // During start-up GM loads the resource "StaticData" as a GameStaticDataContainer and throws
    // when the load gives null.
    engine::DataAsset::Register<GameStaticDataContainer>("GameStaticDataContainer");
    engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
    engine::ComponentRegistry::Register<SoundManager>("SoundManager");
    engine::ComponentRegistry::Register<MatchSounds>("MatchSounds");
    engine::ComponentRegistry::Register<MatchMusic>("MatchMusic");
    engine::ComponentRegistry::Register<OffscreenArrows>("OffscreenArrows");
    SoundManager::RegisterAssetTypes();
    MatchMomentsSettings::RegisterAssetType();
    // ColorGradeSettings.h is not among the includes above, so the declaration arrives through
    // another header; removing an include that looks unused can break this line.
    ColorGradeSettings::RegisterAssetType();
    engine::ComponentRegistry::Register<CameraColorGrade>("CameraColorGrade");
}

}  // namespace arena
