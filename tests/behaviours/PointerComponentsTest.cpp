/*
 * Runs pointer-driven components inside a real engine loop: a scripted pointer holds presses and
 * releases keyed to absolute frame numbers, and stepping the engine plays them. Each test builds
 * its own rig, adds the component under test, scripts the input, steps past it and then checks a
 * counter, a handle or the log of a fake cursor device. Input has to be scripted before the step
 * that reaches its frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/DestroyOnClick.h"
#include "behaviours/MouseCursor.h"
#include "behaviours/ObjectButton.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace arena {
namespace {

using namespace engine;

/// A camera looking along +z at a box in the middle of the 1280x720 screen, and a pointer.
struct SceneRig {
    // Constructed before the constructor body runs, so an engine exists by the time the input
    // source and the objects are created.
    Engine engine;
    ScriptedPointer* pointer = nullptr;
    GameObject* box = nullptr;

    SceneRig() {
        // The input system takes ownership of the source; the rig keeps a borrowed pointer, cast
        // back to the concrete type so that tests can script it.
        pointer = static_cast<ScriptedPointer*>(
            InputSystem::Get().SetSource(std::make_unique<ScriptedPointer>()));
        GameObject* camera = GameObject::Create("Camera");
        camera->set_tag("MainCamera");
        camera->AddComponent<Camera>();
        box = GameObject::Create("Box");
        box->transform()->set_position(Vector3(0, 0, 10));
        box->AddComponent<BoxCollider>()->set_size(Vector3(2, 2, 2));
        engine.Step();
    }
    void Click(float x = 640, float y = 360) {
        // Counted from the current frame: at frame 1 the press falls on 2 and the release on 3, so
        // three steps cover both with one to spare.
        const uint64_t next = Time::frameCount() + 1;
        pointer->Down(next, x, y).Up(next + 1, x, y);
        engine.Step(3);
    }
};

TEST(ObjectButtonClicks, APressAndReleaseOverTheObjectRaiseOnClick) {
    SceneRig rig;
    int clicks = 0;
    rig.box->AddComponent<ObjectButton>()->onClick.Subscribe([&] { ++clicks; });
    rig.Click();
    EXPECT_EQ(clicks, 1);
    rig.Click(100, 100);  // beside the object
    EXPECT_EQ(clicks, 1);
}

TEST(ObjectButtonClicks, AWindowButtonOverTheObjectTakesTheClick) {
    SceneRig rig;
    int objectClicks = 0, buttonClicks = 0;
    rig.box->AddComponent<ObjectButton>()->onClick.Subscribe([&] { ++objectClicks; });
    GameObject* window = GameObject::Create("Window");
    window->AddComponent<Canvas>()->sortingOrder = 500;
    GameObject* close = GameObject::Create("CloseButton", window->transform());
    close->AddComponent<RectTransform>()->sizeDelta = Vector2(300, 120);
    // Placed at the point Click presses by default, so the same press would also reach the box
    // behind the button.
    close->transform()->set_position(Vector3(640, 360, 0));
    close->AddComponent<Image>();
    close->AddComponent<Button>()->onClick.Subscribe([&] { ++buttonClicks; });
    rig.Click();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(objectClicks, 0);

    Object::DestroyImmediate(window);  // the window closed: the object is clickable again
    rig.Click();
    EXPECT_EQ(objectClicks, 1);
}

TEST(DestroyOnClickPress, ThePressAloneDestroysTheObject) {
    SceneRig rig;
    rig.box->AddComponent<DestroyOnClick>();
    // A handle turns false once its object is destroyed, which the raw pointer in the rig cannot
    // show.
    Handle<GameObject> box(rig.box);
    const uint64_t next = Time::frameCount() + 1;
    rig.pointer->Down(next, 640, 360);
    rig.engine.Step(2);
    EXPECT_FALSE(box) << "destroyed at the end of the frame of the press, before any release";
}

/// Records the cursor calls.
class RecordingCursor final : public CursorDevice {
public:
    std::vector<std::string> calls;
    bool Show(const CursorImage& image, int x, int y, CursorMode mode) override {
        // One line per call, such as "32px at 3,2 soft"; modes other than ForceSoftware get no
        // suffix.
        calls.push_back(std::to_string(image.width) + "px at " + std::to_string(x) + "," +
                        std::to_string(y) + (mode == CursorMode::ForceSoftware ? " soft" : ""));
        return true;
    }
    void ShowSystem() override { calls.push_back("system"); }
};

TEST(MouseCursorCalls, TheCursorFollowsThePrimaryButtonAndGoesBackWhenDisabled) {
    SceneRig rig;
    RecordingCursor device;
    Cursor::ClearCache();
    // The device is a local of this test, so the previous one is kept and put back at the end;
    // otherwise the global setting would outlive the object it points to.
    CursorDevice* before = CursorDevice::SetCurrent(&device);
    auto* cursor = GameObject::Create("Cursor")->AddComponent<MouseCursor>();
    cursor->CursorSprite = "Sprites/Cursor";
    cursor->CursorCenter = Vector2(1, 1);
    cursor->CursorClickedSprite = "Sprites/CursorPressed";
    cursor->CursorClickerCenter = Vector2(3, 2);
    cursor->CursorMode = CursorMode::ForceSoftware;
    rig.engine.Step();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"32px at 1,1 soft"}));

    const uint64_t next = Time::frameCount() + 1;
    // Held over several frames, so a component that called the device on every frame would log
    // more than the three entries expected below.
    rig.pointer->Down(next, 10, 10).Up(next + 5, 10, 10);
    rig.engine.Step(8);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"32px at 1,1 soft", "32px at 3,2 soft",
                                                      "32px at 1,1 soft"}))
        << "held: the pressed picture; released: the normal one (each change reaches the device "
           "once)";

    // No step follows: disabling has to restore the system cursor within the call itself.
    cursor->set_enabled(false);
    EXPECT_EQ(device.calls.back(), "system");
    CursorDevice::SetCurrent(before);
}

}  // namespace
}  // namespace arena
