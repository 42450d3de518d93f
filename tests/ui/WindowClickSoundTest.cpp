/*
 * Checks the sound side of closing a window by its close button, with and without a SoundManager
 * in the registry. ClickRig builds the registry, the window manager and a scripted pointer; the
 * tests open a dialog, step until it has faded in, click a button and then look at the list of
 * sounds and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "services/sound/SoundManager.h"
#include "support/LogCapture.h"
#include "support/ScreenClick.h"
#include "ui/DialogWindow.h"
#include "ui/UiManager.h"
#include "ui/WindowComponents.h"

using namespace arena;
using engine::GameObject;
using engine::Transform;

namespace {

struct ClickRig {
    engine::Engine engine;
    testsupport::LogCapture log;
    GameManager* registry = nullptr;
    UiManager* ui = nullptr;
    SoundManager* sounds = nullptr;
    engine::ScriptedPointer* pointer = nullptr;

    // Without sound, sounds stays null and no SoundManager is registered; the rest of the rig is
    // the same. The sound manager is registered before the window manager.
    explicit ClickRig(bool withSound) {
        RegisterWindowComponents();
        SoundManager::RegisterAssetTypes();
        GameObject* holder = GameObject::Create("GM");
        if (withSound) sounds = holder->AddComponent<SoundManager>();
        registry = holder->AddComponent<GameManager>();
        if (sounds) registry->AddManager(sounds);
        ui = registry->AddManager<UiManager>();
        pointer = static_cast<engine::ScriptedPointer*>(
            engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>()));
    }
    // The time scale is global state, so a test that pauses the game would otherwise pass the
    // pause on to the next one.
    ~ClickRig() { engine::Time::set_timeScale(1.0f); }

    void Click(GameObject* window, const std::string& buttonName) {
        testsupport::ClickNamed(engine, *pointer, window, buttonName);
    }
    // Needs a rig built with sound, as sounds is used without a null check. Each comparison adds 0
    // or 1 to the count.
    int Clicks() const {
        int n = 0;
        for (const auto& s : sounds->sounds()) n += s->Name == "ButtonClick";
        return n;
    }
};

}  // namespace

TEST(WindowClickSound, CloseButtonPlaysButtonClickOnceAsAnInterfaceSound) {
    ClickRig rig(true);
    engine::Time::set_timeScale(0.0f);  // the game is paused; the click is not
    DialogWindow* dialog = rig.ui->OpenWindow<DialogWindow>();
    rig.engine.Step(20);
    rig.Click(dialog->gameObject(), "CloseButton");
    EXPECT_FALSE(rig.ui->HasWindow<DialogWindow>());
    // ASSERT, not EXPECT: front() on an empty list would be undefined behaviour, so the test has
    // to stop here when there is no sound.
    ASSERT_EQ(rig.Clicks(), 1);
    const auto& click = rig.sounds->sounds().front();
    ASSERT_TRUE(click->IsValid);
    EXPECT_TRUE(click->Source->ignoreListenerPause()) << "an interface sound";
    EXPECT_TRUE(engine::AudioListener::pause());
    // The finished sound is expected to leave the list during these steps, so click, which refers
    // into that list, must not be used after them.
    rig.engine.Step(10);
    EXPECT_EQ(rig.Clicks(), 0) << "it played to its end while the game stayed paused";

    // the yes and no buttons do not click
    dialog = rig.ui->OpenWindow<DialogWindow>();
    rig.engine.Step(20);
    // The count is 0 before this click, so a sound started by the yes button would show up at
    // once.
    rig.Click(dialog->gameObject(), "YesButton");
    EXPECT_EQ(rig.Clicks(), 0);
    EXPECT_EQ(rig.log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(rig.log.Count(engine::LogType::Error), 0);
}

TEST(WindowClickSound, WithoutASoundManagerTheCloseButtonClosesSilently) {
    ClickRig rig(false);
    DialogWindow* dialog = rig.ui->OpenWindow<DialogWindow>();
    rig.engine.Step(20);
    rig.Click(dialog->gameObject(), "CloseButton");
    EXPECT_FALSE(rig.ui->HasWindow<DialogWindow>());
    // The missing manager must not be reported as an error either.
    EXPECT_EQ(rig.log.Count(engine::LogType::Error), 0);
}
