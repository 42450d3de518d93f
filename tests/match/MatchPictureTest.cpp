#include <gtest/gtest.h>

#include <cstdlib>

#include "MatchRig.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "support/OffscreenDrawing.h"
#include "game/Character.h"
#include "game/WinWindow.h"
#include "ui/UiManager.h"

namespace testsupport {
namespace {

// The real match scene drawn off-screen: mid-match, then the win screen over the dancing winner.
TEST(MatchPicture, AMatchAndItsWinScreenAreDrawn) {
    MatchRig rig;
    std::string why;
    auto window = OpenOffscreenDrawing(640, 360, why);
    if (!window) GTEST_SKIP() << why;
    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    const char* dir = std::getenv("STACKARENA_TEST_PICTURES");
    rig.engine().Step();  // the interface lays itself out at the window's size

    rig.StartMatch();
    rig.engine().Step(90);
    EXPECT_GT(DistinctColours(renderer.ReadFrame()), 300u);
    EXPECT_GE(renderer.lastFrame().labels, 2) << "names over heads";
    if (dir) renderer.SavePng(std::string(dir) + "/match.png", nullptr);

    for (arena::Character* bot : rig.liveBots()) MatchRig::DropOut(bot);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui().HasWindow<arena::WinWindow>(); }, 30));
    rig.engine().Step(90);
    EXPECT_GT(DistinctColours(renderer.ReadFrame()), 300u);
    EXPECT_GE(renderer.lastFrame().canvases, 1);
    if (dir) renderer.SavePng(std::string(dir) + "/win.png", nullptr);
    engine::RenderSystem::Get().Detach();
}

}  // namespace
}  // namespace testsupport
