#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "MatchRig.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowConnection.h"
#include "game/Character.h"
#include "game/WinWindow.h"
#include "ui/UiManager.h"

namespace testsupport {
namespace {

size_t DistinctColours(const std::vector<uint8_t>& pixels) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    return colours.size();
}

// The real match scene drawn off-screen: mid-match, then the win screen over the dancing winner.
TEST(MatchPicture, AMatchAndItsWinScreenAreDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    MatchRig rig;
    engine::WindowDesc desc;
    desc.width = 640;
    desc.height = 360;
    desc.vsync = false;
    std::string why;
    auto window = engine::Window::Create(desc, &why);
    if (!window) GTEST_SKIP() << why;
    auto device = engine::RenderDevice::CreateGl(&why);
    if (!device) GTEST_SKIP() << why;
    engine::ConnectWindow(*window);
    engine::RenderSystem::Get().Attach(std::move(device));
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
