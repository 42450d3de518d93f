#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/ArenaRig.h"
#include "game/Character.h"
#include "support/OffscreenDrawing.h"

namespace testsupport {
namespace {

struct Picture {
    std::string device;  // what the device reports: "GL 4.5", "GLES 3.2", ...
    std::vector<uint8_t> rgba;
};

// The same arena, seeded alike, drawn in a fresh engine through a context of that API.
Picture DrawArena(engine::GlApi gl, std::string& why) {
    ArenaRig rig(7);
    auto window = OpenOffscreenDrawing(320, 180, why, gl);
    if (!window) return {};
    const engine::Vector3 spots[] = {{0, 0, -4}, {-5, 0, 2}, {4, 0, 3}};
    const char* names[] = {"You", "Дмитрий", "王小明"};
    for (int i = 0; i < 3; ++i) rig.GiveParts(rig.AddCharacter(names[i], spots[i], 40.0f * i, i != 0), i + 1);
    for (int i = 0; i < 6; ++i) rig.AddPart(engine::Vector3(-6.0f + 2.5f * i, 0.5f, 6.0f));
    rig.engine().Step(20);
    engine::SceneRenderer& renderer = *engine::RenderSystem::Get().renderer();
    Picture picture{engine::RenderSystem::Get().device()->description(), renderer.ReadFrame()};
    if (const char* dir = std::getenv("STACKARENA_TEST_PICTURES"))
        renderer.SavePng(std::string(dir) + "/arena-" + (gl == engine::GlApi::Gles3 ? "gles" : "gl") + ".png",
                         nullptr);
    engine::RenderSystem::Get().Detach();
    return picture;
}

// The phone's API draws what the desktop's does: the same scene through GL 3.3 and GLES 3.0
// differs only by rounding (the shaders' precision, the drivers' blending).
TEST(GlesPath, TheArenaDrawsTheSameThroughGlAndGles) {
    // GLES first: the GL loader keeps the functions it found for the process, so a call that
    // only desktop GL has would be found by a GL run before and go unnoticed
    std::string why;
    const Picture es = DrawArena(engine::GlApi::Gles3, why);
    if (es.rgba.empty()) GTEST_SKIP() << why;
    const Picture gl = DrawArena(engine::GlApi::Any, why);
    if (gl.rgba.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(gl.device.rfind("GL ", 0), 0u) << gl.device;
    ASSERT_EQ(es.device.rfind("GLES 3", 0), 0u) << es.device << ": STACKARENA_GL's path made no GLES context";
    ASSERT_EQ(gl.rgba.size(), es.rgba.size());
    EXPECT_GT(DistinctColours(es.rgba), 300u) << "a real picture, not a cleared one";

    long long total = 0;
    size_t far = 0;
    for (size_t i = 0; i < gl.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{gl.rgba[i + c]} - int{es.rgba[i + c]}));
        total += worst;
        if (worst > 24) ++far;
    }
    const size_t pixels = gl.rgba.size() / 4;
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(pixels), 2.0) << "mean difference per pixel";
    EXPECT_LT(far, pixels / 200) << "pixels that differ by more than a tenth";
}

}  // namespace
}  // namespace testsupport
