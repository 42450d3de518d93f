// Debug lines over a real (off-screen) frame: a drawer's line shows in its colour across the
// view and over an opaque cube (drawn after it, without depth test), and is gone once the drawer
// is removed.
#include "engine/render/DebugLines.h"

#include <gtest/gtest.h>

#include "OffscreenRender.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class DebugLineDrawing : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->transform()->set_rotation(Quaternion::LookRotation(Vector3{0, 0, 10}));
        cam->AddComponent<Camera>()->fieldOfView = 50;
        GameObject* cube = GameObject::Create("Cube");
        cube->transform()->set_localScale({2, 2, 2});
        auto* r = cube->AddComponent<MeshRenderer>();
        r->mesh.primitive = PrimitiveType::Cube;
        auto white = std::make_shared<Material>();
        white->color = Color::white();
        white->shader = "Unlit";
        r->sharedMaterial = white;
    }
    void TearDown() override {
        if (drawer_) DebugLines::RemoveDrawer(drawer_);
        OffscreenRender::TearDown();
    }

    // whether the column has a magenta pixel within a pixel of the middle row
    bool MagentaAt(int x) const {
        for (int y = kHeight / 2 - 2; y <= kHeight / 2 + 1; ++y) {
            const Color c = Pixel(x, y);
            if (c.r > 0.9f && c.g < 0.1f && c.b > 0.9f) return true;
        }
        return false;
    }

    int drawer_ = 0;
};

TEST_F(DebugLineDrawing, ALineShowsInItsColourOverTheSceneAndGoesWithItsDrawer) {
    Draw();
    EXPECT_GT(Luma(Pixel(kWidth / 2, kHeight / 2)), 0.9f) << "the white cube is not in the middle";
    EXPECT_FALSE(MagentaAt(kWidth / 2));

    drawer_ = DebugLines::AddDrawer([](std::vector<DebugLine>& lines) {
        lines.push_back({{-3, 0, 0}, {3, 0, 0}, Color(1, 0, 1, 1)});
    });
    Draw();
    // over the cube, and to either side of it (3 units at 10 are about 77 pixels off the middle)
    for (int x : {kWidth / 2, kWidth / 2 - 50, kWidth / 2 + 50}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(MagentaAt(x));
    }
    EXPECT_FALSE(MagentaAt(kWidth / 2 - 100)) << "the line runs past its end";
    EXPECT_FALSE(MagentaAt(kWidth / 2 + 100)) << "the line runs past its end";

    DebugLines::RemoveDrawer(drawer_);
    drawer_ = 0;
    Draw();
    EXPECT_FALSE(MagentaAt(kWidth / 2)) << "a removed drawer's line is still drawn";
    EXPECT_GT(Luma(Pixel(kWidth / 2, kHeight / 2)), 0.9f);
}

TEST(GizmoLines, ComeFromDrawersOnlyWhileGizmosAreShown) {
    std::vector<DebugLine> lines;
    Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});  // outside a drawer: nothing
    const int id = Gizmos::AddDrawer([] {
        Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
        Gizmos::color = Color(1, 0, 0, 1);
        Gizmos::DrawRay({0, 1, 0}, {0, 2, 0});
    });
    DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty()) << "gizmos drew while they were off";
    Gizmos::set_enabled(true);
    DebugLines::Collect(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, Color::white());
    EXPECT_EQ(lines[1].to, Vector3(0, 3, 0));
    EXPECT_EQ(lines[1].color, Color(1, 0, 0, 1));
    DebugLines::Collect(lines);
    EXPECT_EQ(lines[0].color, Color::white()) << "a drawer's colour carried over to the next frame";
    Gizmos::RemoveDrawer(id);
    DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty());
    Gizmos::set_enabled(false);
}

TEST(TimedDebugLines, LastTheirGameSecondsOrOneFrameAndStayBounded) {
    Engine engine;
    std::vector<DebugLine> lines;
    DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, Color::white());
    DebugLines::DrawLine({0, 0, 0}, {0, 1, 0}, Color::white(), 0.5f);
    DebugLines::Collect(lines);
    EXPECT_EQ(lines.size(), 2u);
    DebugLines::Collect(lines);
    ASSERT_EQ(lines.size(), 1u) << "a one-frame line stayed";
    EXPECT_EQ(lines[0].to, Vector3(0, 1, 0));
    engine.Step(40);  // more than half a second
    DebugLines::Collect(lines);
    EXPECT_TRUE(lines.empty());
    // frames that are never rendered collect nothing: the oldest lines make room
    for (size_t i = 0; i < DebugLines::kMaxTimedLines + 10; ++i)
        DebugLines::DrawLine({0, 0, 0}, {static_cast<float>(i), 0, 0}, Color::white());
    EXPECT_EQ(DebugLines::timedLineCount(), DebugLines::kMaxTimedLines);
    DebugLines::Collect(lines);
    EXPECT_EQ(lines.front().to.x, 10.0f);
    EXPECT_EQ(DebugLines::timedLineCount(), 0u);
}

}  // namespace
}  // namespace engine
