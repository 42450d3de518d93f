#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ArenaRig.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowConnection.h"
#include "engine/ui/Screen.h"
#include "game/Character.h"

namespace testsupport {
namespace {

// The arena drawn off-screen with the game's own templates: characters with stacks, loose
// parts, names over heads.
TEST(ArenaPicture, TheArenaWithCharactersAndStacksIsDrawnInFullColour) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ArenaRig rig(7);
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

    const char* names[] = {"You", "Дмитрий", "王小明", "さくら", "Alex"};
    const engine::Vector3 spots[] = {{0, 0, -4}, {-5, 0, 2}, {4, 0, 3}, {7, 0, -5}, {-8, 0, -6}};
    for (int i = 0; i < 5; ++i) {
        arena::Character* c = rig.AddCharacter(names[i], spots[i], 30.0f * i, i != 0);
        rig.GiveParts(c, i + 1);
    }
    for (int i = 0; i < 12; ++i) rig.AddPart(engine::Vector3(-9.0f + 1.7f * i, 0.5f, 8.0f - (i % 3) * 5.0f));
    rig.engine().Step(30);

    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    const std::vector<uint8_t> pixels = renderer.ReadFrame();
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 300u);
    EXPECT_EQ(renderer.lastFrame().labels, 5);
    EXPECT_TRUE(renderer.lastFrame().shadows);
    if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES"))
        renderer.SavePng(std::string(dir) + "/arena.png", nullptr);
    engine::RenderSystem::Get().Detach();
}

}  // namespace
}  // namespace testsupport
