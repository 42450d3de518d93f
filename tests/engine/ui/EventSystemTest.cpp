/*
 * Drives the UI event handling with a scripted pointer and checks which element is hit, when a
 * button clicks and which tint it shows. UiRig supplies the engine, the pointer and helpers that
 * build canvases, images and buttons at screen positions; its elements are 100 x 100 and by
 * default share one spot, so that stacking decides the hit. Hit tests query EventSystem directly,
 * while click tests first script pointer events by frame number and then step the engine through
 * those frames. A last test loads Text and Button from JSON.
 */
#include <gtest/gtest.h>

#include "../ComponentLoadError.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

/// A screen of overlapping elements and a scripted pointer, at canvas scale 1 (positions are
/// screen pixels).
struct UiRig {
    // Declared first so that the engine is up before the constructor body asks for the input
    // system.
    Engine engine;
    ScriptedPointer* pointer = nullptr;

    UiRig() {
        // The input system takes ownership of the pointer; the raw pointer kept here is only for
        // scripting events and is valid as long as that source stays installed.
        pointer = static_cast<ScriptedPointer*>(
            InputSystem::Get().SetSource(std::make_unique<ScriptedPointer>()));
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    /// A 100x100 image centred on (x, y) under `parent`.
    static Image* MakeImage(const std::string& name, Transform* parent, float x = 640, float y = 360) {
        // The default position is the centre of the 1280 x 720 default screen, so the image covers
        // x 590 to 690 and y 310 to 410.
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>()->sizeDelta = Vector2(100, 100);
        go->transform()->set_position(Vector3(x, y, 0));
        return go->AddComponent<Image>();
    }
    // The button sits on the same object as its image, which gives it both a graphic to tint and
    // an area to hit.
    static Button* MakeButton(const std::string& name, Transform* parent, float x = 640, float y = 360) {
        Image* image = MakeImage(name, parent, x, y);
        return image->gameObject()->AddComponent<Button>();
    }
};

// Turns a miss into a name, so that hits and misses can be compared in the same way.
std::string HitName(Vector2 p) {
    Graphic* hit = EventSystem::Raycast(p);
    return hit ? hit->gameObject()->name() : "none";
}

TEST(HitTest, TheTopMostRaycastTargetUnderThePointerIsHit) {
    UiRig rig;
    // Created before the lower canvas so that creation order alone would give the opposite result.
    Canvas* high = UiRig::MakeCanvas("High", 10);  // created first, drawn on top
    Canvas* low = UiRig::MakeCanvas("Low", 0);
    UiRig::MakeImage("LowImage", low->transform());
    UiRig::MakeImage("HighImage", high->transform());
    EXPECT_EQ(HitName({640, 360}), "HighImage") << "higher sorting order first";
    EXPECT_EQ(HitName({520, 360}), "none") << "outside every rectangle";

    // These three are centred at x 900 and cover 850 to 950, clear of the images around 640, so
    // the two stacks do not disturb each other.
    Image* panel = UiRig::MakeImage("Panel", high->transform(), 900, 360);
    UiRig::MakeImage("PanelChild", panel->transform(), 900, 360);
    UiRig::MakeImage("LaterSibling", high->transform(), 900, 360);
    EXPECT_EQ(HitName({900, 360}), "LaterSibling") << "later siblings lie above earlier ones";
    // The last child of the high canvas is the later sibling. With it gone, the panel and its
    // child are left at that spot.
    Object::DestroyImmediate(high->transform()->children().back()->gameObject());
    EXPECT_EQ(HitName({900, 360}), "PanelChild") << "children lie above their parent";

    // Front to back, so the lower canvas comes second. The panel is not under this point.
    auto all = EventSystem::RaycastAll({640, 360});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->gameObject()->name(), "LowImage");

    // Same order and same spot as the high canvas, so only the time of enabling can break the tie.
    Canvas* same = UiRig::MakeCanvas("Same", 10);
    UiRig::MakeImage("SameImage", same->transform());
    EXPECT_EQ(HitName({640, 360}), "SameImage") << "of equal orders the later enabled is on top";
}

TEST(HitTest, NonTargetsInactiveObjectsAndNonBlockingGroupsAreSkipped) {
    UiRig rig;
    Canvas* canvas = UiRig::MakeCanvas("Canvas", 0);
    UiRig::MakeImage("Below", canvas->transform());
    // Each element added from here on lies above the earlier ones as a later sibling. If its
    // exclusion failed, its own name would come back instead of Below.
    Image* label = UiRig::MakeImage("Label", canvas->transform());
    label->raycastTarget = false;
    EXPECT_EQ(HitName({640, 360}), "Below");

    Image* hidden = UiRig::MakeImage("Hidden", canvas->transform());
    hidden->gameObject()->SetActive(false);
    Image* disabled = UiRig::MakeImage("Disabled", canvas->transform());
    disabled->set_enabled(false);
    EXPECT_EQ(HitName({640, 360}), "Below");

    Image* glass = UiRig::MakeImage("Glass", canvas->transform());
    glass->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitName({640, 360}), "Below");

    // An order of 99 would put this canvas in front if its render mode did not exclude it.
    Canvas* world = UiRig::MakeCanvas("World", 99);
    world->renderMode = Canvas::RenderMode::WorldSpace;
    UiRig::MakeImage("InTheWorld", world->transform());
    EXPECT_EQ(HitName({640, 360}), "Below") << "world-space canvases never take the pointer";

    Text* text = GameObject::Create("Text", canvas->transform())->AddComponent<Text>();
    EXPECT_FALSE(text->raycastTarget) << "labels let the pointer through by default";
    EXPECT_TRUE(EventSystem::IsPointerOverUIElement(Vector2(640, 360)));
    // The excepted object is the canvas, and the only element that takes the hit here, Below, is
    // inside it.
    EXPECT_FALSE(EventSystem::IsPointerOverUIElement(Vector2(640, 360), canvas->gameObject()))
        << "a hit inside the excepted tree does not count";
}

// One scripted press and release, with the clicks expected on the front button and on the one
// hidden behind it.
struct ClickCase {
    const char* name;
    Vector2 down, up;
    bool groupInteractable;
    int expectedFront, expectedBack;
};

TEST(ButtonClick, ReleaseOverThePressedButtonClicksItOnce) {
    const ClickCase cases[] = {
        {"press and release over it", {640, 360}, {650, 350}, true, 1, 0},
        {"dragged off before release", {640, 360}, {100, 100}, true, 0, 0},
        {"pressed elsewhere, released over it", {100, 100}, {640, 360}, true, 0, 0},
        {"non-interactable group swallows the press", {640, 360}, {640, 360}, false, 0, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig per case restarts the frame count, so the script below can use frames 1 and
        // 2 again.
        UiRig rig;
        Canvas* canvas = UiRig::MakeCanvas("Canvas", 0);
        // At the same spot as the front button and earlier in the hierarchy, so it is covered. It
        // must not receive a press that the front button refuses.
        Button* back = UiRig::MakeButton("Back", canvas->transform());
        GameObject* frontWindow = GameObject::Create("Window", canvas->transform());
        // The switch sits on a window above the front button only; the back button is outside this
        // group.
        frontWindow->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        Button* front = UiRig::MakeButton("Front", frontWindow->transform());
        GameObject* label = GameObject::Create("Label", front->transform());
        label->AddComponent<RectTransform>()->sizeDelta = Vector2(100, 100);
        label->transform()->set_position(Vector3(640, 360, 0));
        label->AddComponent<Text>()->raycastTarget = true;  // a hit on a child reaches the button
        int frontClicks = 0, backClicks = 0;
        front->onClick.Subscribe([&] { ++frontClicks; });
        back->onClick.Subscribe([&] { ++backClicks; });

        // The first argument is the frame in which the event happens. In the first case the
        // pointer moves a little, but (650, 350) is still inside the button, so the click counts.
        rig.pointer->Down(1, c.down.x, c.down.y).Up(2, c.up.x, c.up.y);
        rig.engine.Step(3);
        EXPECT_EQ(frontClicks, c.expectedFront);
        EXPECT_EQ(backClicks, c.expectedBack) << "the element below never sees the press";
        // The release clears the pressed button even when it happens off the button or there was
        // no click.
        EXPECT_EQ(EventSystem::current()->pressedButton(), nullptr);
    }
}

TEST(ButtonClick, TintFollowsPressedAndDisabledStates) {
    UiRig rig;
    Canvas* canvas = UiRig::MakeCanvas("Canvas", 0);
    Button* button = UiRig::MakeButton("Button", canvas->transform());
    Graphic* graphic = button->graphic();
    ASSERT_EQ(graphic, button->GetComponent<Image>()) << "the own graphic without a target";

    // One event per frame, so each single step below shows one state: pressed, dragged off, back
    // on, released. Coming back while still held shows the pressed colour again.
    rig.pointer->Down(1, 640, 360).Move(2, 100, 100).Move(3, 640, 360).Up(4, 640, 360);
    rig.engine.Step(1);
    EXPECT_EQ(graphic->tint(), button->pressedColor);
    rig.engine.Step(1);
    EXPECT_EQ(graphic->tint(), button->normalColor) << "off the button while held";
    rig.engine.Step(1);
    EXPECT_EQ(graphic->tint(), button->pressedColor);
    rig.engine.Step(1);
    EXPECT_EQ(graphic->tint(), button->normalColor);

    // Set in frame 5; the tint follows in that frame without any pointer event.
    button->interactable = false;
    rig.engine.Step(1);
    EXPECT_EQ(graphic->tint(), button->disabledColor);
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    // Frames 6 and 7 are still ahead at this point, and three steps run past both.
    rig.pointer->Down(6, 640, 360).Up(7, 640, 360);
    rig.engine.Step(3);
    EXPECT_EQ(clicks, 0);
}

TEST(ButtonClick, AListenerMayDestroyTheButtonItClicked) {
    UiRig rig;
    Canvas* canvas = UiRig::MakeCanvas("Canvas", 0);
    Button* button = UiRig::MakeButton("Button", canvas->transform());
    int clicks = 0;
    // The button is destroyed while its own click event is still calling listeners, so neither the
    // event nor the event system may rely on it afterwards.
    button->onClick.Subscribe([&] {
        ++clicks;
        Object::DestroyImmediate(button->gameObject());
    });
    // The second press, in frames 3 and 4, aims at the same spot. With the button gone it hits
    // nothing, so the count stays at 1.
    rig.pointer->Down(1, 640, 360).Up(2, 640, 360).Down(3, 640, 360).Up(4, 640, 360);
    rig.engine.Step(5);
    EXPECT_EQ(clicks, 1);
}

TEST(UiLoading, TextAndButtonReadTheirFieldsAndRejectBadOnes) {
    Engine engine;
    // The target graphic is written as a path from the root, and it names the very object that
    // holds the button.
    Json nodes = Json::parse(R"([
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Ok", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 80]},
            {"type": "Image", "color": [0.2, 0.7, 0.3], "sprite": "Ui/Rounded", "sliced": true},
            {"type": "Button", "interactable": false, "targetGraphic": "Canvas/Ok",
             "pressedColor": [0.5, 0.5, 0.5]}],
           "children": [{"name": "Label", "components": [
             {"type": "RectTransform"},
             {"type": "Text", "text": "OK", "fontSize": 36, "alignment": 4, "color": [1, 1, 1],
              "resizeTextForBestFit": true, "resizeTextMinSize": 12, "resizeTextMaxSize": 48}]}]}]}])");
    auto roots = SceneLoader::Build(nodes, "window.json", nullptr, true);
    // The first child of the only root, which is the node named Ok.
    Transform* ok = roots[0]->transform()->children()[0];
    auto* image = ok->gameObject()->GetComponent<Image>();
    EXPECT_TRUE(image->sliced);
    auto* button = ok->gameObject()->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    // The path has been resolved to the image component of that object, not to the object itself.
    EXPECT_EQ(button->targetGraphic.get(), image);
    EXPECT_EQ(button->pressedColor, Color(0.5f, 0.5f, 0.5f, 1.0f));
    auto* text = ok->children()[0]->gameObject()->GetComponent<Text>();
    EXPECT_EQ(text->text(), "OK");
    EXPECT_EQ(text->fontSize, 36);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(text->resizeTextForBestFit);
    EXPECT_EQ(text->resizeTextMaxSize, 48);

    // Sizes are checked against each other too: a maximum of 10 below a minimum of 20 is reported
    // on the maximum. Listeners cannot be given in a template, so onClick is refused as a field.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"type": "Text", "fontSize": 0})", "Text.fontSize"},
        {R"({"type": "Text", "alignment": 9})", "Text.alignment"},
        {R"({"type": "Text", "resizeTextMinSize": 20, "resizeTextMaxSize": 10})", "Text.resizeTextMaxSize"},
        {R"({"type": "Button", "onClick": 1})", "Button.onClick"},
    };
    // Silenced only around the failing loads; the valid template above is built with logging left
    // on.
    Log::SetStderrEnabled(false);
    for (const auto& [component, expected] : bad) {
        SCOPED_TRACE(component);
        enginetest::ExpectComponentLoadError(component, "hud.json", {"hud.json", expected});
    }
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
