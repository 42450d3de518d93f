#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MatchRig.h"
#include "core/GameObjectUtils.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/Character.h"
#include "game/OffscreenArrows.h"
#include "support/OffscreenDrawing.h"

namespace testsupport {
namespace {

// The real match drawn off-screen: every rival out of the camera's view has an arrow on the
// screen's inset edge, drawn in the arrow's colour, and none in view has one.
TEST(EdgeArrowPicture, RivalsOutOfViewGetArrowsOnTheScreenEdge) {
    MatchRig rig(1);  // a seed whose user is still in the match when the arrows are looked at
    std::string why;
    auto window = OpenOffscreenDrawing(640, 360, why);
    if (!window) GTEST_SKIP() << why;
    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    rig.engine().Step();
    rig.StartMatch();
    rig.engine().Step(150);  // past the start banner
    ASSERT_NE(rig.user(), nullptr) << "the user was knocked out: no arrows are shown without one";

    engine::Transform* holder = arena::GameObjectUtils::FindDescendentTransformByPathOnRootTransform("Canvas.OffscreenArrows");
    ASSERT_NE(holder, nullptr);
    auto* arrows = holder->GetComponent<arena::OffscreenArrows>();
    ASSERT_NE(arrows, nullptr);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    int outOfView = 0;
    for (arena::Character* bot : rig.liveBots()) {
        const engine::Vector3 s = camera->WorldToScreenPoint(bot->transform()->position() + engine::Vector3::up());
        if (s.z <= 0 || s.x < 0 || s.x > 640 || s.y < 0 || s.y > 360) ++outOfView;
    }
    ASSERT_GT(outOfView, 0) << "the opening shot shows every rival; nothing to point at";
    EXPECT_EQ(arrows->shownCount(), outOfView);

    const std::vector<uint8_t> frame = renderer.ReadFrame();  // bottom row first, as the canvas counts
    const auto arrowColoured = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= 640 || y >= 360) return false;
        const size_t at = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4;
        return frame[at] > 200 && frame[at + 1] < 150 && frame[at + 2] < 120;
    };
    std::vector<engine::Vector3> shown;
    for (engine::Transform* arrow : holder->children())
        if (arrow->gameObject()->activeSelf()) shown.push_back(arrow->position());
    int drawn = 0, judged = 0;
    for (const engine::Vector3& p : shown) {
        SCOPED_TRACE(testing::Message() << "arrow at " << p.x << ", " << p.y);
        const bool left = std::abs(p.x - 48) < 0.5f, right = std::abs(p.x - 592) < 0.5f;
        const bool bottom = std::abs(p.y - 48) < 0.5f, top = std::abs(p.y - 312) < 0.5f;
        EXPECT_TRUE(left || right || bottom || top) << "not on the inset edge";
        if (arrowColoured(static_cast<int>(p.x), static_cast<int>(p.y))) ++drawn;
        // the tip is the thin end: the painted area's middle lies behind the arrow's centre, so
        // centre minus that middle is where the arrow points, and it must point off the screen
        const bool alone = std::none_of(shown.begin(), shown.end(), [&](const engine::Vector3& q) {
            return &q != &p && (q - p).magnitude() < 40.0f;
        });
        if (!alone) continue;
        engine::Vector3 sum;
        int count = 0;
        for (int y = static_cast<int>(p.y) - 20; y <= static_cast<int>(p.y) + 20; ++y)
            for (int x = static_cast<int>(p.x) - 20; x <= static_cast<int>(p.x) + 20; ++x)
                if (arrowColoured(x, y)) {
                    sum = sum + engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0);
                    ++count;
                }
        ASSERT_GT(count, 20);
        const engine::Vector3 pointing = p - sum / static_cast<float>(count);
        ++judged;
        if (left) { EXPECT_LT(pointing.x, 0); }
        if (right) { EXPECT_GT(pointing.x, 0); }
        if (bottom) { EXPECT_LT(pointing.y, 0); }
        if (top) { EXPECT_GT(pointing.y, 0); }
    }
    EXPECT_GT(judged, 0) << "every arrow overlaps another; none to judge the way it points";
    EXPECT_EQ(drawn, outOfView);
    if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES")) renderer.SavePng(std::string(dir) + "/edge-arrows.png", nullptr);
    engine::RenderSystem::Get().Detach();
}

}  // namespace
}  // namespace testsupport
