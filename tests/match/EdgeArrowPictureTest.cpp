#include <gtest/gtest.h>

#include <cstdlib>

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
    MatchRig rig;
    std::string why;
    auto window = OpenOffscreenDrawing(640, 360, why);
    if (!window) GTEST_SKIP() << why;
    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    rig.engine().Step();
    rig.StartMatch();
    rig.engine().Step(150);  // past the start banner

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

    const std::vector<uint8_t> frame = renderer.ReadFrame();
    int drawn = 0;
    for (engine::Transform* arrow : holder->children()) {
        if (!arrow->gameObject()->activeSelf()) continue;
        const engine::Vector3 p = arrow->position();
        const bool onEdge = std::abs(p.x - 48) < 0.5f || std::abs(p.x - 592) < 0.5f || std::abs(p.y - 48) < 0.5f ||
                            std::abs(p.y - 312) < 0.5f;
        EXPECT_TRUE(onEdge) << p.x << ", " << p.y;
        // the arrow's middle is drawn in its orange-red
        const size_t at = (static_cast<size_t>(p.y) * 640 + static_cast<size_t>(p.x)) * 4;
        if (frame[at] > 200 && frame[at + 1] < 150 && frame[at + 2] < 120) ++drawn;
    }
    EXPECT_EQ(drawn, outOfView);
    if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES")) renderer.SavePng(std::string(dir) + "/edge-arrows.png", nullptr);
    engine::RenderSystem::Get().Detach();
}

}  // namespace
}  // namespace testsupport
