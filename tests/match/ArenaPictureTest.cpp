/*
 * Draws a populated arena off-screen and judges the frame by its number of distinct colours, its
 * label count and its shadow flag, not against a stored image. Where no off-screen window can be
 * opened, the test is skipped with the reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/ArenaRig.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "support/OffscreenDrawing.h"
#include "engine/ui/Screen.h"
#include "game/Character.h"

namespace testsupport {
namespace {

// The arena drawn off-screen with the game's own templates: characters with stacks, loose
// parts, names over heads.
TEST(ArenaPicture, TheArenaWithCharactersAndStacksIsDrawnInFullColour) {
    ArenaRig rig(7);
    std::string why;
    auto window = OpenOffscreenDrawing(640, 360, why);
    if (!window) GTEST_SKIP() << why;

    const char* names[] = {"You", "Дмитрий", "王小明", "さくら", "Alex"};
    const engine::Vector3 spots[] = {{0, 0, -4}, {-5, 0, 2}, {4, 0, 3}, {7, 0, -5}, {-8, 0, -6}};
    // Character i carries i + 1 parts, so the stacks run from 1 to 5.
    for (int i = 0; i < 5; ++i) {
        arena::Character* c = rig.AddCharacter(names[i], spots[i], 30.0f * i, i != 0);
        rig.GiveParts(c, i + 1);
    }
    // x runs from -9 to 9.7 while z cycles through 8, 3 and -2.
    for (int i = 0; i < 12; ++i) rig.AddPart(engine::Vector3(-9.0f + 1.7f * i, 0.5f, 8.0f - (i % 3) * 5.0f));
    rig.engine().Step(30);

    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    EXPECT_GT(DistinctColours(renderer.ReadFrame()), 300u);
    // One label for each of the five characters.
    EXPECT_EQ(renderer.lastFrame().labels, 5);
    EXPECT_TRUE(renderer.lastFrame().shadows);
    if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES"))
        renderer.SavePng(std::string(dir) + "/arena.png", nullptr);
    // Detached while the window and the rig, both locals, still exist.
    engine::RenderSystem::Get().Detach();
}

}  // namespace
}  // namespace testsupport
