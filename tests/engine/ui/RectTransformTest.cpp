/*
 * Checks how a RectTransform turns anchors, pivot, sizeDelta and anchoredPosition into the local
 * position of its Transform, and back again. The first three tests build a bare parent and child
 * in code, set the layout values, and compare positions either straight after set_anchoredPosition
 * or after ApplyLayout. The last test loads a scaled canvas from JSON and lets engine steps drive
 * the layout. Each test constructs its Engine before it creates a game object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Uses EXPECT rather than ASSERT, so both axes are reported and the test carries on.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

/// A parent panel of the given size and pivot, with one child RectTransform below it.
struct Panel {
    RectTransform* parent;
    RectTransform* child;
};

// The panel has no parent of its own, so its sizeDelta is expected to act as its full size. The
// child keeps its default layout values, so a test must set those its numbers depend on.
Panel MakePanel(Vector2 parentSize, Vector2 parentPivot) {
    GameObject* p = GameObject::Create("Panel");
    auto* prt = p->AddComponent<RectTransform>();
    prt->sizeDelta = parentSize;
    prt->pivot = parentPivot;
    auto* crt = GameObject::Create("Item", p->transform())->AddComponent<RectTransform>();
    return {prt, crt};
}

TEST(RectTransformLayout, AnchoredPositionIsThePivotOffsetFromTheAnchorReference) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 expectedLocal;  // Transform local x, y
        Vector2 expectedSize;
    };
    // parent: 400 x 200 with its pivot in the centre, so its rectangle spans (-200,-100)..(200,100)
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}, {0, 0}, {50, 20}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 5}, {-190, -95}, {50, 20}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 20}, {-10, -5}, {190, 95}, {50, 20}},
        {"stretched across the width",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {-20, 30},
         {0, 7},
         {0, 7},
         {380, 30}},
        // stretched anchors: the reference point is the anchors lerped by the pivot
        {"stretched, pivot left", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100}, {400, 200}},
        {"stretched, pivot right-top",
         {0, 0},
         {1, 1},
         {1, 1},
         {-40, -40},
         {0, 0},
         {200, 100},
         {360, 160}},
    };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Panel panel = MakePanel({400, 200}, {0.5f, 0.5f});
        RectTransform* rt = panel.child;
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        // The position goes last: the layout fields are plain assignments and the local position
        // is read with no ApplyLayout call, so this setter has to see the final anchors and pivot.
        rt->set_anchoredPosition(c.anchored);
        const Vector3 local = rt->transform()->localPosition();
        // In the bottom-left case the anchor point is (-200, -100), and adding (10, 5) gives
        // (-190, -95).
        ExpectNear({local.x, local.y}, c.expectedLocal, "local position");
        // Stretched anchors add the parent's span to sizeDelta: 400 - 20 = 380 wide, while the
        // unstretched height stays 30.
        ExpectNear(rt->rect().size(), c.expectedSize, "size");
        // The rectangle is measured from the child's own pivot: pivot (1, 1) with size 360 x 160
        // puts its minimum corner at (-360, -160).
        ExpectNear(rt->rect().min(), {-c.pivot.x * c.expectedSize.x, -c.pivot.y * c.expectedSize.y},
                   "rect origin");
        ExpectNear(rt->anchoredPosition(), c.anchored, "read back");
        Object::DestroyImmediate(panel.parent->gameObject());
    }
}

TEST(RectTransformLayout, MovingTheTransformMovesTheAnchoredPosition) {
    Engine engine;
    Panel panel = MakePanel({400, 200}, {0, 0});  // parent rectangle (0,0)..(400,200)
    RectTransform* rt = panel.child;
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->set_anchoredPosition({-30, 40});
    // The anchor sits at x = 400, so an offset of -30 lands on 370.
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().x, 370.0f);
    rt->transform()->set_localPosition({100, 60, 5});
    // The offset is derived again from the new local position: 100 - 400 = -300, and 60 - 0 = 60.
    ExpectNear(rt->anchoredPosition(), {-300, 60}, "after the move");
    rt->ApplyLayout();
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().x, 100.0f)
        << "a layout pass keeps a direct move";
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().z, 5.0f) << "depth is left alone";
}

TEST(RectTransformLayout, LayoutKeepsAnchoredPositionWhenTheParentOrAnchorsChange) {
    Engine engine;
    Panel panel = MakePanel({400, 200}, {0, 0});
    RectTransform* rt = panel.child;
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->set_anchoredPosition({-10, -10});
    // Only the field changes here; the child moves when ApplyLayout runs, to 800 - 10 = 790 and
    // 600 - 10 = 590.
    panel.parent->sizeDelta = {800, 600};
    rt->ApplyLayout();
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().x, 790.0f);
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().y, 590.0f);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->ApplyLayout();
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().x, -10.0f);
}

TEST(RectTransformLayout, ScreenCanvasPutsChildrenInScreenPixels) {
    Engine engine;
    // The size is set before the scene is built. Both 1920 / 960 and 1080 / 540 are 2, so the
    // expected scale is the same whichever axis decides it.
    Screen::SetSize(1920, 1080);
    Json nodes = Json::parse(R"([{"name": "Canvas", "components": [
            {"type": "Canvas", "scaleMode": 1, "referenceResolution": [960, 540]}],
        "children": [
            {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "sizeDelta": [100, 50], "anchoredPosition": [10, 20]}]},
            {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                "anchoredPosition": [-50, -50]}]},
            {"name": "Loose", "position": [7, 8, 0], "components": [{"type": "RectTransform"}]}]}])");
    GameObject* canvas = SceneLoader::Build(nodes, "hud.json", nullptr, true).front();
    ASSERT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    // Looks the child up on each call, so the same lambda reads fresh positions after the resize.
    auto world = [&](const char* name) { return canvas->transform()->Find(name)->position(); };
    ExpectNear(Vector2(world("Corner")), {20, 40}, "corner");
    // Offsets are in canvas units and are scaled: 1920 - 50 * 2 = 1820 and 1080 - 50 * 2 = 980.
    ExpectNear(Vector2(world("TopRight")), {1820, 980}, "top right");
    auto* corner = canvas->transform()->Find("Corner")->gameObject()->GetComponent<RectTransform>();
    const auto corners = corner->GetWorldCorners();
    // (10 + 100) * 2 = 220 and (20 + 50) * 2 = 140.
    ExpectNear(Vector2(corners[2]), {220, 140},
               "corner's top-right point: 100 x 50 canvas units at scale 2");
    auto* loose = canvas->transform()->Find("Loose")->gameObject()->GetComponent<RectTransform>();
    ExpectNear(loose->anchoredPosition(), {7, 8}, "an object placed by position keeps it");

    // the platform resizes the window: the next frame's layout follows it
    Screen::SetSize(960, 540);
    engine.Step(1);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.0f);
    ExpectNear(Vector2(world("Corner")), {10, 20}, "corner after resize");
    // At scale 1 the offset counts once: 960 - 50 = 910 and 540 - 50 = 490.
    ExpectNear(Vector2(world("TopRight")), {910, 490}, "top right after resize");

    // code that writes screen positions directly (a joystick knob) is not undone by the layout
    Transform* knob = canvas->transform()->Find("Loose");
    knob->set_position({300, 200, 0});
    engine.Step(2);
    ExpectNear(Vector2(knob->position()), {300, 200}, "knob");
}

}  // namespace
}  // namespace engine
