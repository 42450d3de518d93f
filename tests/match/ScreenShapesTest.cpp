// The match's screens drawn off-screen at the common phone and desktop shapes: what is drawn of
// the interface stays on the screen, and the result screens leave the winner in view.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MatchRig.h"
#include "app/Autopilot.h"
#include "core/GameObjectUtils.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneFrame.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/Character.h"
#include "game/FailWindow.h"
#include "game/MainMenuWindow.h"
#include "game/WinWindow.h"
#include "support/OffscreenDrawing.h"
#include "ui/UiManager.h"

namespace testsupport {
namespace {

struct Shape {
    int width, height;
};

/// Draws the next frame only (the frames between run undrawn, which keeps big screens quick),
/// keeps it as `<name>-<w>x<h>.png` under STACKARENA_TEST_PICTURES and checks that every
/// interface element drawn lies on the screen.
class Screens {
public:
    Screens(MatchRig& rig, Shape shape) : rig_(rig), shape_(shape) {
        engine::RenderSystem::Get().SetDrawFilter([this] { return draw_; });
    }

    void Look(const std::string& name) {
        draw_ = true;
        rig_.engine().Step();
        draw_ = false;
        engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
        if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES"))
            renderer.SavePng(std::string(dir) + "/" + name + "-" + std::to_string(shape_.width) + "x" +
                                 std::to_string(shape_.height) + ".png",
                             nullptr);
        const engine::SceneFrame& frame = renderer.lastScene();
        ASSERT_GE(frame.canvases, 1) << name;
        const float w = static_cast<float>(shape_.width), h = static_cast<float>(shape_.height);
        for (const auto& element : frame.canvas)
            for (const engine::Vector3& c : element.corners) {
                EXPECT_TRUE(c.x >= -0.5f && c.x <= w + 0.5f && c.y >= -0.5f && c.y <= h + 0.5f)
                    << name << ": " << (element.isText ? "the text \"" + element.text + "\"" : std::string("an image"))
                    << " reaches (" << c.x << ", " << c.y << ")";
            }
    }

    /// Every corner of each named object below `window` lies in the band of the screen's height
    /// from `low` to `high` (fractions, 0 at the bottom).
    void ExpectInBand(engine::GameObject* window, const std::vector<const char*>& names, float low, float high) {
        const float h = static_cast<float>(shape_.height);
        for (const char* name : names) {
            engine::Transform* t = arena::GameObjectUtils::FindDescendentTransform(window->transform(), name);
            ASSERT_NE(t, nullptr) << name;
            auto* rect = t->gameObject()->GetComponent<engine::RectTransform>();
            ASSERT_NE(rect, nullptr) << name;
            for (const engine::Vector3& c : rect->GetWorldCorners())
                EXPECT_TRUE(c.y >= low * h - 0.5f && c.y <= high * h + 0.5f)
                    << window->name() << "/" << name << " reaches y " << c.y << " of " << h << ", outside "
                    << low << ".." << high;
        }
    }

    /// The character's body, projected by the main camera, lies on the screen between the top of
    /// `below` and the bottom of `above` (objects under `window`), in sight between them.
    void ExpectBetween(arena::Character* character, engine::GameObject* window, const char* below, const char* above) {
        ASSERT_NE(character, nullptr);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const engine::Vector3 body = character->transform()->position() + engine::Vector3(0, 0.85f, 0);
        const engine::Vector3 p = camera->WorldToScreenPoint(body);
        const float w = static_cast<float>(shape_.width), h = static_cast<float>(shape_.height);
        EXPECT_GT(p.z, 0.0f);
        EXPECT_TRUE(p.x > 0.0f && p.x < w) << "the winner at x " << p.x << " of " << w;
        auto edge = [&](const char* name, bool top) {
            engine::Transform* t = arena::GameObjectUtils::FindDescendentTransform(window->transform(), name);
            const auto corners = t->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
            return top ? corners[1].y : corners[0].y;
        };
        const float low = edge(below, true), high = edge(above, false);
        EXPECT_TRUE(p.y > low && p.y < high)
            << "the winner at y " << p.y << " of " << h << ", not between " << low << " and " << high;
    }

private:
    MatchRig& rig_;
    Shape shape_;
    bool draw_ = false;
};

engine::GameObject* OpenWindowOf(MatchRig& rig, const std::string& name) {
    for (engine::GameObject* window : rig.ui().windows())
        if (window->name() == name) return window;
    ADD_FAILURE() << "no open " << name;
    return nullptr;
}

const Shape kShapes[] = {{1280, 720}, {2340, 1080}, {720, 1280}, {1080, 2340}};

TEST(ScreenShapes, MenuMatchAndResultScreensFitEveryShapeAndLeaveTheWinnerInView) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        MatchRig rig(5);
        std::string why;
        auto window = OpenOffscreenDrawing(shape.width, shape.height, why);
        if (!window) GTEST_SKIP() << why;
        // the device goes before the window, also when a check ends the test early
        struct Detach {
            ~Detach() {
                engine::RenderSystem::Get().SetDrawFilter({});
                engine::RenderSystem::Get().Detach();
            }
        } detach;
        engine::Screen::SetSize(shape.width, shape.height);
        Screens screens(rig, shape);
        rig.engine().Step(60);  // the menu has faded in
        screens.Look("menu");

        // ten seconds of play by the autopilot: stacks grow, the banner has gone
        rig.StartMatch();
        rig.engine().Step(30);
        screens.Look("start");  // the start banner over the HUD
        arena::Autopilot autopilot(rig.pointer());
        for (int frame = 0; frame < 600 && rig.user(); ++frame) {
            autopilot.Tick();
            rig.engine().Step();
        }
        ASSERT_NE(rig.user(), nullptr) << "the user lasted ten seconds";
        screens.Look("match");
        rig.pointer().Release();  // the stick may still be held
        rig.engine().Step();

        for (arena::Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
        ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<arena::WinWindow>(); }, 30));
        rig.engine().Step(300);  // the slow-motion beat and the blend to the winner
        screens.Look("win");
        engine::GameObject* win = OpenWindowOf(rig, "WinWindow");
        ASSERT_NE(win, nullptr);
        screens.ExpectInBand(win, {"Star", "RibbonShadow", "Ribbon", "Title"}, 2.0f / 3.0f, 1.0f);
        screens.ExpectInBand(win, {"ContinueButtonShadow", "ContinueButton", "SaveGifButton", "GifSaved"}, 0.0f,
                             1.0f / 3.0f);
        screens.ExpectBetween(rig.user(), win, "ContinueButton", "RibbonShadow");

        rig.Click(rig.ContinueButtonOf(typeid(arena::WinWindow)));
        ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<arena::MainMenuWindow>(); }, 120));
        rig.StartMatch();
        rig.engine().Step(60);
        MatchRig::DropOut(rig.user());
        ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<arena::FailWindow>(); }, 30));
        rig.engine().Step(300);
        screens.Look("fail");
        engine::GameObject* fail = OpenWindowOf(rig, "FailWindow");
        ASSERT_NE(fail, nullptr);
        screens.ExpectInBand(fail, {"RibbonShadow", "Ribbon", "Title", "Subtitle"}, 2.0f / 3.0f, 1.0f);
        screens.ExpectInBand(fail, {"ContinueButtonShadow", "ContinueButton", "SaveGifButton", "GifSaved"}, 0.0f,
                             1.0f / 3.0f);
    }
}

}  // namespace
}  // namespace testsupport
