/*
 * Boots the SampleScene in a test engine and drives it the way a player would, through a scripted
 * pointer. The constructor points the data folder at a temporary directory, seeds the generator,
 * loads the scene and steps until the director is ready; the destructor undoes this in reverse.
 * The manager accessors go through the GameManager singleton on each call, so they need the
 * registry to be alive. StartMatch chains ContinueButtonOf and Click, then polls for the start
 * window.
 */
#include "match/MatchRig.h"

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "core/TypeName.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/Character.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "services/sdk/LocalAnalyticsReporter.h"
#include "services/sdk/SdkClients.h"
#include "ui/BaseWindow.h"
#include "ui/UiManager.h"
#include "game/MainMenuWindow.h"
#include "game/StartWindow.h"
#include "support/ScreenClick.h"

namespace testsupport {

using namespace arena;

namespace {

// Strings pass through unchanged, a NullString becomes "null" and the remaining alternatives go
// through std::to_string, so an alternative it cannot take fails to compile. An integer 3 gives
// "3", while a floating-point 1.5 would give "1.500000".
std::string ValueText(const SdkValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, NullString>)
                return "null";
            else
                return std::to_string(v);
        },
        value);
}

}  // namespace

// The data folder is set before the engine exists, and the seed before the scene loads, so random
// draws made while the first match is prepared follow from `seed`.
MatchRig::MatchRig(int seed) {
    engine::Application::SetDataFolder(dataDir_.path());
    engine_ = std::make_unique<engine::Engine>();
    RegisterAllComponents();
    engine::Random::InitState(seed);
    // Ownership of the pointer moves to the input system and the rig keeps a raw pointer for
    // scripting it. The static_cast relies on SetSource returning the source it was just given.
    pointer_ = static_cast<engine::ScriptedPointer*>(
        engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>()));
    if (!engine_->scenes().LoadNow("SampleScene")) ADD_FAILURE() << "SampleScene did not load";
    // Allows ten frames. The registry, the manager and its inited flag are tested in that order
    // because each check dereferences what the one before it established.
    const bool prepared = StepUntil([] {
        GameManager* gm = GameManager::instance();
        return gm && gm->HasManager<SampleSceneManager>() && gm->GetManager<SampleSceneManager>()->inited();
    }, 10);
    // ADD_FAILURE records the failure without returning, since the ASSERT macros cannot be used in
    // a constructor.
    if (!prepared) ADD_FAILURE() << "the director never prepared a match";
    engine_->Step();
}

MatchRig::~MatchRig() {
    // Reset by hand so that the engine shuts down while the temporary folder is still set; left to
    // member destruction, it would go after the folder had been cleared.
    engine_.reset();
    engine::Application::SetDataFolder({});
}

SampleSceneManager& MatchRig::director() { return *GameManager::instance()->GetManager<SampleSceneManager>(); }
SampleSceneCameraManager& MatchRig::cameras() { return *GameManager::instance()->GetManager<SampleSceneCameraManager>(); }
UiManager& MatchRig::ui() { return *GameManager::instance()->GetManager<UiManager>(); }

Character* MatchRig::user() {
    // An inactive character counts as none, so callers get null both before it exists and once it
    // has been deactivated.
    engine::GameObject* go = director().userCharacter();
    return go && go->activeInHierarchy() ? go->GetComponent<Character>() : nullptr;
}

std::vector<Character*> MatchRig::liveBots() {
    std::vector<Character*> out;
    for (const auto& bot : director().bots())
        if (bot && bot->activeInHierarchy()) out.push_back(bot->GetComponent<Character>());
    return out;
}

void MatchRig::Click(engine::GameObject* button) {
    // A failed ASSERT returns from Click alone; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(button, nullptr);
    auto* rect = button->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Vector2 centre = ScreenCentre(*rect);
    // The press and the release get a step each, so that the input code sees the button held in
    // one frame and let go in the next.
    pointer_->Press(centre.x, centre.y);
    engine_->Step();
    pointer_->Release();
    engine_->Step();
}

engine::GameObject* MatchRig::ContinueButtonOf(std::type_index windowClass) {
    for (engine::GameObject* window : ui().windows()) {
        auto* base = window->GetComponent<BaseWindow>();
        // typeid on the dereferenced pointer gives the dynamic class, and the match is exact: a
        // window derived from `windowClass` is passed over.
        if (!base || std::type_index(typeid(*base)) != windowClass) continue;
        if (auto* t = GameObjectUtils::FindDescendentTransform(window->transform(), "ContinueButton"))
            return t->gameObject();
    }
    ADD_FAILURE() << "no open window of class " << DemangledName(windowClass) << " with a continue button";
    return nullptr;
}

std::vector<std::string> MatchRig::OpenWindowNames() {
    std::vector<std::string> names;
    for (engine::GameObject* window : ui().windows()) names.push_back(window->name());
    return names;
}

std::string MatchRig::LiveCameraName() {
    engine::CameraBrain* brain = cameras().brain();
    if (!brain || !brain->liveCamera()) return "";
    return brain->liveCamera()->gameObject()->name();
}

std::vector<std::string> MatchRig::LevelEvents() {
    std::vector<std::string> out;
    auto& reporter = SdkClients::Current().analyticsReporter();
    // With another kind of reporter the result is an empty list, not a failure.
    auto* local = dynamic_cast<LocalAnalyticsReporter*>(&reporter);
    if (!local) return out;
    for (const auto& call : local->calls()) {
        if (!call.name || (*call.name != "level_start" && *call.name != "level_finish")) continue;
        std::string entry = *call.name;
        // Other parameters are dropped. A "level_start" call with level 3 becomes "level_start
        // level=3".
        if (call.params)
            for (const auto& [key, value] : *call.params)
                if (key == "result" || key == "level") entry += " " + key + "=" + ValueText(value);
        out.push_back(entry);
    }
    return out;
}

void MatchRig::DropOut(Character* character) {
    ASSERT_NE(character, nullptr);
    // Keeps x but sets z to 0, so characters dropped together differ in x alone.
    character->transform()->set_position(engine::Vector3(character->transform()->position().x, -50.0f, 0.0f));
}

void MatchRig::StartMatch() {
    Click(ContinueButtonOf(typeid(MainMenuWindow)));
    // The window may open a few frames after the click, hence a wait of up to five.
    ASSERT_TRUE(StepUntil([this] { return ui().HasWindow<StartWindow>(); }, 5));
}

}  // namespace testsupport
