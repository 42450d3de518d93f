/*
 * Checks the main menu's widgets in the real scene that MatchRig boots, first against the
 * profile's data and then against a phone's safe area. The first test is one chain of clicks in
 * which each step relies on the window the step before left open; the second sets a screen shape
 * and measures the elements that are active. Widgets are looked up by object name, so renaming one
 * in the scene breaks its lookup. An off-screen window is optional: without it the checks still
 * run and just the pictures are left out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MatchRig.h"
#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "data/DynamicDataContainer.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/MainMenuWindow.h"
#include "support/OffscreenDrawing.h"
#include "ui/InventoryWindow.h"
#include "ui/UiManager.h"

namespace testsupport {
namespace {

using namespace engine;

// Null when no descendant has the name; `root` itself must not be null.
GameObject* Named(GameObject* root, const std::string& name) {
    Transform* t = arena::GameObjectUtils::FindDescendentTransform(root->transform(), name);
    return t ? t->gameObject() : nullptr;
}

std::string TextOf(GameObject* object) {
    auto* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<none>";
}

arena::UserData& Profile() {
    return arena::FindManager<arena::DynamicDataContainer>()->God();
}

// The main menu of the real scene: its gem counter follows the profile, and its ITEMS button
// opens the inventory, one row per owned item with its count, closed again by its own button.
TEST(MenuWidgets, TheMenuShowsTheGemsAndOpensTheInventory) {
    MatchRig rig;
    std::string why;
    auto window = OpenOffscreenDrawing(1280, 720, why);
    const char* dir = std::getenv("STACKARENA_TEST_PICTURES");
    rig.engine().Step(30);  // faded in
    ASSERT_EQ(rig.OpenWindowNames(), (std::vector<std::string>{"MainMenuWindow"}));
    GameObject* menu = rig.ui().windows().front();
    GameObject* gems = Named(menu, "GemCounter");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(TextOf(Named(gems, "Amount")), std::to_string(Profile().GetResourceAmount("gems")));
    // The text is compared before any further step, so the counter has to follow the change within
    // this call, not on a later frame.
    Profile().SetResourceAmount("gems", 42);
    EXPECT_EQ(TextOf(Named(gems, "Amount")), "42");
    rig.engine().Step();
    if (window && dir)
        RenderSystem::Get().renderer()->SavePng(std::string(dir) + "/menu-gems.png", nullptr);

    rig.Click(Named(menu, "InventoryButton"));
    ASSERT_TRUE(rig.ui().HasWindow<arena::InventoryWindow>());
    rig.engine().Step(30);  // popped and faded in
    GameObject* inventory = rig.ui().windows().back();
    std::vector<std::string> shown, expected;
    // Keeps the profile's order and leaves out empty items: amounts 5, 0, 7 give "5", "7". The
    // comparison below therefore checks the order of the rows too.
    for (const auto& item : Profile().Items())
        if (item->Amount > 0) expected.push_back(std::to_string(item->Amount));
    GameObject* list = Named(inventory, "List");
    for (Transform* row : list->transform()->children())
        if (row->gameObject()->activeSelf() && row->gameObject()->name() == "Row")
            shown.push_back(TextOf(Named(row->gameObject(), "Count")));
    // Two empty lists would compare equal, so this keeps the next check from passing on nothing.
    EXPECT_FALSE(expected.empty()) << "a new profile holds the starter chest's coins and gems";
    EXPECT_EQ(shown, expected);
    if (window && dir)
        RenderSystem::Get().renderer()->SavePng(std::string(dir) + "/inventory.png", nullptr);

    rig.Click(Named(inventory, "CloseButton"));
    EXPECT_TRUE(rig.StepUntil([&] { return !rig.ui().HasWindow<arena::InventoryWindow>(); }, 60))
        << "popped out and closed";
    EXPECT_TRUE(rig.ui().HasWindow<arena::MainMenuWindow>());
    // Done while `window` still exists; it is destroyed at the end of the scope.
    if (window) RenderSystem::Get().Detach();
}

// On a tall phone with a notch and a home bar, nothing of the menu or the HUD but the
// full-screen shades lies outside the safe area.
TEST(MenuWidgets, OnANotchedPhoneEverythingButTheShadesKeepsClearOfTheNotch) {
    MatchRig rig;
    Screen::SetSize(1080, 2340);
    Screen::SetSafeAreaInsets(0, 132, 0, 63);
    rig.engine().Step(2);
    int checked = 0;
    for (Canvas* canvas : Canvas::ScreenSpaceRootsInDrawOrder())
        for (Graphic* g : canvas->gameObject()->GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            const std::string name = g->gameObject()->name();
            if (name == "Dim" || name == "TopShade") continue;
            // the joystick's ring shows only under a press, wherever it lands
            if (Canvas::FindInParents(g->gameObject())->gameObject()->name() == "Canvas" &&
                g->transform()->parent() &&
                g->transform()->parent()->gameObject()->name() == "Joystick")
                continue;
            // Corner 0 is at the bottom and corner 2 at the top, with y growing upwards. With the
            // half-pixel tolerance the allowed heights run from 62.5 to 2208.5; the side insets
            // are 0, so x is not checked.
            const auto corners = g->GetComponent<RectTransform>()->GetWorldCorners();
            SCOPED_TRACE(name);
            EXPECT_GE(corners[0].y, 63.0f - 0.5f);
            EXPECT_LE(corners[2].y, 2340.0f - 132.0f + 0.5f);
            ++checked;
        }
    // Guards against a pass in which the filters above skipped nearly everything.
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace testsupport
