/*
 * Tests the interface layer: finding canvases, scaling them to the screen, combining canvas
 * groups, loading components from JSON, the screen's safe area and canvases bound to a camera.
 * Objects are built by hand or through SceneLoader, and results are read either after a layout
 * pass or straight from getters that compute on demand. Screen is static and shared by the
 * canvases, so tests set its size explicitly or rely on the 1280x720 a new Engine starts with.
 * Expected numbers follow from that size, the 800x600 reference resolution and the settings of the
 * case.
 */
#include <gtest/gtest.h>

#include "../ComponentLoadError.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/SerializationError.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Searches depth first: a child is tested before its own descendants, and those before the next
// sibling. The root itself is not tested, and null means no match.
Transform* Find(GameObject* root, const std::string& name) {
    for (Transform* t : root->transform()->children()) {
        if (t->gameObject()->name() == name) return t;
        if (Transform* hit = Find(t->gameObject(), name)) return hit;
    }
    return nullptr;
}

TEST(CanvasLookup, FindInParentsAnswersTheNearestCanvasOnTheObjectOrAbove) {
    Engine engine;
    // Window has no canvas of its own, so it shows that the search goes upwards and ignores the
    // canvas below it.
    GameObject* window = GameObject::Create("Window");
    GameObject* outer = GameObject::Create("Canvas", window->transform());
    auto* outerCanvas = outer->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", outer->transform());
    GameObject* inner = GameObject::Create("Popup", panel->transform());
    auto* innerCanvas = inner->AddComponent<Canvas>();
    GameObject* knob = GameObject::Create("Knob", inner->transform());

    EXPECT_EQ(Canvas::FindInParents(outer), outerCanvas) << "the object itself counts";
    EXPECT_EQ(Canvas::FindInParents(panel), outerCanvas);
    EXPECT_EQ(Canvas::FindInParents(knob), innerCanvas) << "the nearest one wins";
    EXPECT_EQ(Canvas::FindInParents(window), nullptr);
    EXPECT_EQ(Canvas::FindInParents(nullptr), nullptr);
    EXPECT_TRUE(outerCanvas->isRootCanvas());
    EXPECT_FALSE(innerCanvas->isRootCanvas());
    // The root is the outermost canvas, while FindInParents stops at the nearest one.
    EXPECT_EQ(innerCanvas->rootCanvas(), outerCanvas);
    EXPECT_NE(outer->GetComponent<RectTransform>(), nullptr)
        << "a canvas brings its own RectTransform";
}

TEST(CanvasScale, ScaleFactorComparesTheScreenWithTheReferenceResolution) {
    struct Case {
        int width, height;
        Canvas::ScaleMode mode;
        float constant, match;
        float expected;
        // Stands last and has a default, so rows about width and height blending can leave it out.
        Canvas::ScreenMatchMode matchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
    };
    constexpr auto expand = Canvas::ScreenMatchMode::Expand;
    constexpr auto shrink = Canvas::ScreenMatchMode::Shrink;
    // The scale is screen size over 800x600. A match of 0 takes the width ratio, 1 the height
    // ratio, and values between blend their logarithms: 1600x600 gives ratios 2 and 1, so 0.5
    // yields 2^0.5, about 1.414. Expand takes the smaller ratio and Shrink the larger: 600x1600
    // gives 0.75 and 2.667.
    const Case cases[] = {
        {1280, 720, Canvas::ScaleMode::ConstantPixelSize, 1.0f, 0.0f, 1.0f},
        {1280, 720, Canvas::ScaleMode::ConstantPixelSize, 1.5f, 1.0f, 1.5f},
        {1600, 1200, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, 2.0f},  // width 1600 / 800
        {1600, 2400, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f,
         4.0f},  // height 2400 / 600
        {1600, 600, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f,
         std::sqrt(2.0f)},  // log blend of 2 and 1
        {400, 300, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.25f, 0.5f},
        // the 800x600 reference fits a portrait screen whole (Expand) or covers it (Shrink)
        {600, 1600, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f, 0.75f, expand},
        {600, 1600, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f, 1600.0f / 600.0f, shrink},
        {2400, 1200, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, 2.0f, expand},
        {2400, 1200, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, 3.0f, shrink},
    };
    Engine engine;
    auto* root = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* nested = GameObject::Create("Nested", root->transform())->AddComponent<Canvas>();
    nested->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // No case expects 7, so a nested canvas that used its own factor would fail every row.
    nested->constantScaleFactor = 7.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        Screen::SetSize(c.width, c.height);
        // A row sets each of the settings anew, so nothing carries over from the row before.
        root->scaleMode = c.mode;
        root->constantScaleFactor = c.constant;
        root->matchWidthOrHeight = c.match;
        root->screenMatchMode = c.matchMode;
        EXPECT_NEAR(root->scaleFactor(), c.expected, 1e-4f);
        EXPECT_NEAR(nested->scaleFactor(), c.expected, 1e-4f)
            << "a nested canvas uses its root's scale";
    }
    root->renderMode = Canvas::RenderMode::WorldSpace;
    // The last row left the factor at 3; a world-space canvas ignores the screen and its scale
    // mode.
    EXPECT_FLOAT_EQ(root->scaleFactor(), 1.0f);
}

TEST(CanvasScale, ScreenRootSpansTheScreenInCanvasUnits) {
    Engine engine;
    Screen::SetSize(1000, 500);
    GameObject* window = GameObject::Create("Window");
    // A parent scale of 2 would double the canvas to 4 if the layout did not divide it out.
    window->transform()->set_localScale({2, 2, 2});
    auto* canvas = GameObject::Create("Canvas", window->transform())->AddComponent<Canvas>();
    canvas->constantScaleFactor = 2.0f;
    // The frame runs the layout that places and sizes the canvas.
    engine.Step(1);
    Transform* t = canvas->transform();
    // The root sits at the centre of the screen in pixels: 1000 / 2 and 500 / 2.
    EXPECT_FLOAT_EQ(t->position().x, 500.0f);
    EXPECT_FLOAT_EQ(t->position().y, 250.0f);
    EXPECT_NEAR(t->lossyScale().x, 2.0f, 1e-5f) << "the window's own scale is compensated";
    auto* rt = canvas->GetComponent<RectTransform>();
    // The size is in canvas units: 1000 pixels at scale 2 are 500 units, and 500 pixels are 250.
    EXPECT_FLOAT_EQ(rt->rect().width, 500.0f);
    EXPECT_FLOAT_EQ(rt->rect().height, 250.0f);
}

TEST(CanvasGroups, NestedGroupsMultiplyAlphaAndAndTheirSwitches) {
    Engine engine;
    GameObject* window = GameObject::Create("Window");
    auto* outer = window->AddComponent<CanvasGroup>();
    GameObject* panel = GameObject::Create("Panel", window->transform());
    auto* inner = panel->AddComponent<CanvasGroup>();
    GameObject* button = GameObject::Create("Button", panel->transform());

    outer->set_alpha(0.5f);
    inner->set_alpha(0.5f);
    // The button has no group itself, so the result comes from its ancestors: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(window), 0.5f);
    outer->interactable = false;
    // One group that is switched off is enough, although the inner one is still interactable.
    // Raycast blocking is combined separately and stays on.
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(button));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(button));

    // Cuts the climb at the inner group: its own 0.5 still counts, but the outer alpha and the
    // outer switch no longer do.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button), 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(button));

    // The setter clamps to the range 0 to 1, unlike loading, where an alpha of 1.5 is an error.
    outer->set_alpha(3.0f);
    EXPECT_FLOAT_EQ(outer->alpha(), 1.0f);
    outer->set_alpha(-1.0f);
    EXPECT_FLOAT_EQ(outer->alpha(), 0.0f);
    // Without a group on the object or above it, the product is empty and stays at 1.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(GameObject::Create("Alone")), 1.0f);
}

TEST(UiLoading, InterfaceComponentsReadTheirFieldsFromTemplates) {
    Engine engine;
    // The template gives the Canvas object no RectTransform, so the single one found below was
    // added by the canvas.
    Json nodes = Json::parse(R"([
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 5},
                                          {"type": "CanvasGroup", "alpha": 0.25, "interactable": false}],
         "children": [{"name": "Base", "components": [
            {"type": "RectTransform", "sizeDelta": [120, 120]},
            {"type": "Image", "color": [1, 0, 0, 0.5], "sprite": "Icons/Stick", "raycastTarget": false}]}]},
        {"name": "Name", "components": [{"type": "TextMesh", "text": "You", "fontSize": 32,
                                         "characterSize": 0.1, "anchor": 4, "color": [1, 1, 0]}]}])");
    auto roots = SceneLoader::Build(nodes, "hud.json", nullptr, true);
    ASSERT_EQ(roots.size(), 2u);
    auto* canvas = roots[0]->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 5);
    // Exactly one: the canvas must not add a second RectTransform while loading.
    EXPECT_EQ(roots[0]->GetComponents<RectTransform>().size(), 1u);
    auto* group = roots[0]->GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FALSE(group->interactable);
    // Base is a child of the first root, so it has to be searched for by name.
    Transform* base = Find(roots[0], "Base");
    auto* image = base->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "Icons/Stick");
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FLOAT_EQ(base->gameObject()->GetComponent<RectTransform>()->sizeDelta.x, 120.0f);
    auto* label = roots[1]->GetComponent<TextMesh>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "You");
    EXPECT_EQ(label->fontSize, 32);
    // The anchor is stored as a number in the template, and 4 stands for the centre.
    EXPECT_EQ(label->anchor, TextAnchor::MiddleCenter);
    // The template lists three colour parts, and the missing alpha becomes 1.
    EXPECT_EQ(label->color, Color(1, 1, 0, 1));
}

TEST(UiLoading, OutOfRangeSettingsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Mixes values out of range, wrong types, arrays that are too short and an unknown member,
    // "colour". The error has to name both the component type and the field.
    const Case cases[] = {
        {R"({"type": "CanvasGroup", "alpha": 1.5})", "CanvasGroup.alpha"},
        {R"({"type": "Canvas", "matchWidthOrHeight": 2})", "Canvas.matchWidthOrHeight"},
        {R"({"type": "Canvas", "screenMatchMode": 3})", "Canvas.screenMatchMode"},
        {R"({"type": "Canvas", "referenceResolution": [0, 600]})", "Canvas.referenceResolution"},
        {R"({"type": "Canvas", "constantScaleFactor": 0})", "Canvas.constantScaleFactor"},
        {R"({"type": "Canvas", "renderMode": 3})", "Canvas.renderMode"},
        {R"({"type": "TextMesh", "anchor": 9})", "TextMesh.anchor"},
        {R"({"type": "TextMesh", "characterSize": 0})", "TextMesh.characterSize"},
        {R"({"type": "TextMesh", "text": 5})", "TextMesh.text"},
        {R"({"type": "RectTransform", "anchoredPosition": [1]})", "RectTransform.anchoredPosition"},
        {R"({"type": "Image", "colour": [1, 1, 1]})", "Image.colour"},
        {R"({"type": "Canvas", "planeDistance": 0})", "Canvas.planeDistance"},
        {R"({"type": "RawImage", "uvRect": [0, 0, 1]})", "RawImage.uvRect"},
    };
    // Keeps the expected errors off the console. The switch is global, so it must be turned back
    // on at the end or later tests would print nothing there.
    Log::SetStderrEnabled(false);
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        enginetest::ExpectComponentLoadError(c.component, "hud.json", {"hud.json", c.expected});
    }
    Log::SetStderrEnabled(true);
}

TEST(ScreenState, EachEngineStartsFromTheDefaultsAndTheSafeAreaStaysOnScreen) {
    {
        Engine engine;
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
        EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1280, 720));
        // A size other than the default lets the second engine below show that it starts afresh.
        Screen::SetSize(800, 400);
        Screen::SetSize(0, 0);  // a minimised window keeps the last size
        EXPECT_EQ(Screen::width(), 800);
        Screen::SetSafeArea(Rect(-10, 20, 900, 300));
        // The area ran from -10 to 890 across and is cut to 0 to 800. From 20 to 320 it fits the
        // height of 400, so it stays as it was.
        EXPECT_EQ(Screen::safeArea(), Rect(0, 20, 800, 300));
        Screen::ClearSafeArea();
        EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 800, 400));
        // insets (a notch on top, a bar below) follow a later size change
        Screen::SetSafeAreaInsets(10, 40, -5, 20);
        // The insets are left, top, right and bottom. The negative right one counts as 0, so the
        // width is 800 - 10 = 790 and the height 400 - 40 - 20 = 340, starting 20 above the
        // bottom.
        EXPECT_EQ(Screen::safeArea(), Rect(10, 20, 790, 340));
        Screen::SetSize(400, 800);
        // The insets are kept and applied to the new size: 400 - 10 = 390 and 800 - 60 = 740.
        EXPECT_EQ(Screen::safeArea(), Rect(10, 20, 390, 740));
        Screen::SetSafeAreaInsets(300, 0, 300, 0);  // insets wider than the screen leave nothing
        // 300 + 300 is more than 400, and the width stops at 0 instead of going negative.
        EXPECT_EQ(Screen::safeArea().width, 0.0f);
    }
    Engine next;
    EXPECT_EQ(Screen::width(), 1280);
}

TEST(CanvasCamera, ACameraCanvasSpansItsCameraAndDrawsBelowTheOverlays) {
    Engine engine;
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->rect = Rect(0.5f, 0, 0.5f, 1);  // the right half of the 1280x720 screen
    camera->depth = 2;

    auto* onCamera = GameObject::Create("OnCamera")->AddComponent<Canvas>();
    onCamera->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // A higher order than the overlays get, so the draw order below cannot come from sortingOrder
    // alone.
    onCamera->sortingOrder = 50;
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
    auto* unbound = GameObject::Create("Unbound")->AddComponent<Canvas>();
    unbound->renderMode = Canvas::RenderMode::ScreenSpaceCamera;  // no camera: an overlay
    unbound->sortingOrder = 10;

    // Lays the canvas out at once, without running a frame.
    onCamera->LayoutNow();
    // Until a camera is set, the canvas spans the full screen like an overlay; its rect is
    // centred, from -640 to 640 and -360 to 360.
    EXPECT_EQ(onCamera->GetComponent<RectTransform>()->rect(), Rect(-640, -360, 1280, 720)) << "no camera yet";
    onCamera->set_worldCamera(camera);
    onCamera->LayoutNow();
    const auto corners = onCamera->GetComponent<RectTransform>()->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right, so the canvas covers x from 640 to
    // 1280, the camera's half.
    EXPECT_FLOAT_EQ(corners[0].x, 640.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 1280.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 720.0f);

    const std::vector<Canvas*> order = Canvas::ScreenSpaceRootsInDrawOrder();
    // The ASSERT guards the indexing that follows.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], onCamera) << "camera canvases lie below every overlay, whatever their order";
    // Among overlays sortingOrder decides: 0 lies below unbound's 10.
    EXPECT_EQ(order[1], overlay);
    EXPECT_EQ(order[2], unbound);

    auto* nearer = GameObject::Create("Nearer")->AddComponent<Canvas>();
    nearer->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    nearer->sortingOrder = 50;
    // Camera and order equal onCamera's, so the plane distance has to decide. This holds as long
    // as the default distance is greater than 10.
    nearer->planeDistance = 10;
    nearer->set_worldCamera(camera);
    EXPECT_TRUE(Canvas::DrawsBelow(*onCamera, *nearer)) << "of one camera and order, the further one lies below";
    // The canvas keeps its camera, but placement depends on that camera being enabled, so the
    // optional comes back empty.
    camera->set_enabled(false);
    EXPECT_FALSE(onCamera->cameraPlacement().has_value()) << "a disabled camera draws no canvas";
}

}  // namespace
}  // namespace engine
