// Debug lines over a real (off-screen) frame: a drawer's line shows in its colour across the
// view and over an opaque cube (drawn after it, without depth test), and is gone once the drawer
// is removed.
#include "engine/render/DebugLines.h"

#include <gtest/gtest.h>

#include "OffscreenRender.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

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

}  // namespace
}  // namespace engine
