/*
 * Checks what canvases look like on screen by building a small scene, drawing it off-screen and
 * reading pixels back. The scene helpers place images in screen pixels, and their positions assume
 * a frame of 320 by 240. Draw must run again after a change before Pixel can show it, so several
 * tests alternate the two and compare the readings. The button test also asks the event system for
 * hits, tying pointer input to the drawn pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OffscreenRender.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using CanvasDrawing = OffscreenRender;

Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

/// An image of `size` pixels centred on screen pixel `centre`.
Image* MakeImage(Canvas* canvas, const std::string& name, Vector2 centre, Vector2 size, Color color) {
    GameObject* go = GameObject::Create(name, canvas->transform());
    go->AddComponent<RectTransform>()->sizeDelta = size;
    go->transform()->set_position(Vector3(centre.x, centre.y, 0));
    Image* image = go->AddComponent<Image>();
    image->color = color;
    return image;
}

// Both images cover the same square, so the centre pixel shows only the canvas on top. The same
// two canvases are kept through all the cases, so a new sortingOrder has to take effect on the
// next Draw.
TEST_F(CanvasDrawing, SortingOrderDecidesWhichOverlappingCanvasIsOnTop) {
    Canvas* red = MakeCanvas("Red", 5);
    Canvas* blue = MakeCanvas("Blue", 1);
    MakeImage(red, "RedImage", {160, 120}, {200, 200}, Color::red());
    MakeImage(blue, "BlueImage", {160, 120}, {200, 200}, Color::blue());
    struct Case {
        int redOrder, blueOrder;
        bool redOnTop;
    };
    // The higher order wins whichever canvas was made first; -3 against 0 shows that negative
    // orders count as lower.
    for (const Case c : {Case{5, 1, true}, Case{1, 5, false}, Case{-3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "red " << c.redOrder << ", blue " << c.blueOrder);
        red->sortingOrder = c.redOrder;
        blue->sortingOrder = c.blueOrder;
        Draw();
        const Color centre = Pixel(160, 120);
        EXPECT_EQ(centre.r > 0.9f, c.redOnTop);
        EXPECT_EQ(centre.b > 0.9f, !c.redOnTop);
    }
}

// Names over heads belong to the world: a panel of the interface covers them.
TEST_F(CanvasDrawing, NameLabelsDrawUnderTheInterface) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->set_position({0, 0, -10});
    eye->AddComponent<Camera>();
    for (float x : {-2.0f, 2.0f}) {
        GameObject* go = GameObject::Create("Name");
        go->transform()->set_position({x, 0, 0});
        auto* label = go->AddComponent<TextMesh>();
        label->set_text("WWW");
        label->color = Color::white();
        label->characterSize = 6.0f;
        label->anchor = TextAnchor::MiddleCenter;
    }
    Canvas* hud = MakeCanvas("Hud", 0);
    MakeImage(hud, "Panel", {80, 120}, {160, 240}, Color::blue());  // the left half
    Draw();
    int whiteOnPanel = 0, whiteBeside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color c = Pixel(x, y);
            const bool white = c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            // Columns 158 to 162 are left uncounted, so pixels right at the panel's edge, x = 160,
            // can't fall into either side's count.
            if (white && x < 158) ++whiteOnPanel;
            if (white && x > 162) ++whiteBeside;
        }
    // The uncovered name is checked too: without it, zero white pixels on the panel could just
    // mean that no label was drawn.
    EXPECT_GT(whiteBeside, 20) << "the uncovered name is drawn";
    EXPECT_EQ(whiteOnPanel, 0) << "the covered name shows through the panel";
}

TEST_F(CanvasDrawing, ARawImageShowsThePartOfItsTextureThatItsUvRectNames) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    GameObject* go = GameObject::Create("Gem", canvas->transform());
    go->AddComponent<RectTransform>()->sizeDelta = Vector2(128, 128);
    go->transform()->set_position(Vector3(160, 120, 0));
    auto* raw = go->AddComponent<RawImage>();
    raw->set_texture("Icons/Resources/gems");  // its left half is the darker facet
    Draw();
    // The image spans x 96 to 224, and these samples lie 20 pixels either side of its middle, so
    // mirroring the texture should swap them.
    const Color left = Pixel(140, 110), right = Pixel(180, 110);
    EXPECT_GT(right.g - left.g, 0.1f) << "the picture as it is";
    // Starting at 1 with a width of -1 runs u from 1 down to 0 across the image.
    raw->uvRect = Rect(1, 0, -1, 1);  // mirrored
    Draw();
    EXPECT_GT(Pixel(140, 110).g - Pixel(180, 110).g, 0.1f);
    EXPECT_NEAR(Pixel(180, 110).g, left.g, 0.02f);
}

TEST_F(CanvasDrawing, ACameraCanvasIsDrawnInItsCamerasViewport) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // The rect is in fractions of the frame: x from 0.5 with width 0.5 is pixel columns 160 to
    // 319, so 240 lies inside and 80 outside.
    camera->rect = Rect(0.5f, 0, 0.5f, 1);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->set_worldCamera(camera);
    GameObject* go = GameObject::Create("Fill", canvas->transform());
    auto* rect = go->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta make the image fill its parent, so its
    // edges are those the canvas takes from the camera.
    rect->anchorMin = Vector2(0, 0);
    rect->anchorMax = Vector2(1, 1);
    rect->sizeDelta = Vector2(0, 0);
    go->AddComponent<Image>()->color = Color::red();
    Draw();
    EXPECT_GT(Pixel(240, 120).r, 0.9f);
    EXPECT_LT(Pixel(80, 120).r, 0.5f) << "the left half is outside the camera's viewport";
}

TEST_F(CanvasDrawing, CanvasGroupAlphaFadesWhatIsBelowIt) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* white = MakeImage(canvas, "Panel", {160, 120}, {320, 240}, Color::white());
    Draw();
    const float opaque = Luma(Pixel(160, 120));
    white->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.0f);
    Draw();
    const float hidden = Luma(Pixel(160, 120));
    white->gameObject()->GetComponent<CanvasGroup>()->set_alpha(0.5f);
    Draw();
    const float half = Luma(Pixel(160, 120));
    EXPECT_GT(opaque, 0.99f);
    EXPECT_LT(hidden, 0.9f) << "the sky shows through";
    // A linear blend puts half alpha midway between the two readings: an opaque 1.0 and a hidden
    // 0.6, say, give 0.8.
    EXPECT_NEAR(half, (opaque + hidden) / 2, 0.03f);
}

// Finds the button's rectangle from its pixels and then raycasts around those edges, so the
// expected hits come from the picture rather than the layout. The button is off the frame's middle
// in both directions, so an axis flipped in only one of the two would show.
TEST_F(CanvasDrawing, AButtonTakesThePointerExactlyWhereItIsDrawn) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* image = MakeImage(canvas, "Play", {190, 100}, {100, 40}, Color(0.1f, 0.9f, 0.2f));
    image->gameObject()->AddComponent<Button>();
    Draw();
    // the drawn rectangle: every pixel that came out green
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color p = Pixel(x, y);
            if (p.g > 0.8f && p.r < 0.3f && p.b < 0.4f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    // Stops here if nothing was green, since the bounds would still hold their starting values and
    // mean nothing.
    ASSERT_GE(maxX, 0) << "the button is drawn";
    EXPECT_EQ(maxX - minX + 1, 100);
    EXPECT_EQ(maxY - minY + 1, 40);
    auto hits = [](float x, float y) { return EventSystem::Raycast(Vector2(x, y)) != nullptr; };
    // pixel centres just inside each drawn edge hit; those just outside miss
    EXPECT_TRUE(hits(minX + 0.5f, minY + 0.5f));
    EXPECT_TRUE(hits(maxX + 0.5f, maxY + 0.5f));
    // Each miss moves one coordinate a single pixel past an edge and keeps the other inside, so
    // each edge is tested alone. With columns 140 to 239 drawn, the misses in x are at 139.5 and
    // 240.5.
    EXPECT_FALSE(hits(minX - 0.5f, minY + 0.5f));
    EXPECT_FALSE(hits(maxX + 1.5f, maxY + 0.5f));
    EXPECT_FALSE(hits(minX + 0.5f, minY - 0.5f));
    EXPECT_FALSE(hits(maxX + 0.5f, maxY + 1.5f));
}

TEST_F(CanvasDrawing, TextIsDrawnInsideItsRectangleAtItsAlignment) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* button = MakeImage(canvas, "Button", {160, 120}, {200, 70}, Color(0.15f, 0.55f, 0.95f));
    button->sprite = "Sprites/RoundedRect";
    button->sliced = true;
    GameObject* labelObject = GameObject::Create("Label", button->transform());
    auto* rect = labelObject->AddComponent<RectTransform>();
    rect->anchorMin = Vector2(0, 0);
    rect->anchorMax = Vector2(1, 1);
    rect->sizeDelta = Vector2(0, 0);
    Text* label = labelObject->AddComponent<Text>();
    label->set_text("PLAY");
    label->color = Color::white();
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = 200;
    struct Case {
        TextAnchor alignment;
        bool leftHalf, rightHalf;  // where white pixels are expected
    };
    for (const Case c : {Case{TextAnchor::MiddleCenter, true, true}, Case{TextAnchor::MiddleLeft, true, false},
                         Case{TextAnchor::MiddleRight, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->alignment = c.alignment;
        // The centred word must reach both halves, while the short one has to fit in the half its
        // alignment picks.
        label->set_text(c.alignment == TextAnchor::MiddleCenter ? "PLAY" : "Go");
        Draw();
        int left = 0, right = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color p = Pixel(x, y);
                if (!(p.r > 0.9f && p.g > 0.9f && p.b > 0.9f)) continue;
                // The button's rectangle, which the label's stretched anchors copy: 160 plus or
                // minus 100 in x, 120 plus or minus 35 in y.
                const bool inside = x >= 60 && x < 260 && y >= 85 && y < 155;
                if (!inside) ++outside;
                else if (x < 160) ++left;
                else ++right;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(left > 20, c.leftHalf) << left;
        EXPECT_EQ(right > 20, c.rightHalf) << right;
    }
}

}  // namespace
}  // namespace engine
