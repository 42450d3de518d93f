// Line renderers: their points in local or world space, and their bands over a real (off-screen)
// frame: as wide as asked, in their colour, and hidden behind what stands in front of them
// (unlike the debug lines).
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "OffscreenRender.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

TEST(LinePoints, CountAndPointsInLocalOrWorldSpace) {
    Engine engine;
    GameObject* object = GameObject::Create("Ring");
    object->transform()->set_position({10, 0, 0});
    object->transform()->set_localScale({2, 2, 2});
    auto* line = object->AddComponent<LineRenderer>();
    line->set_positionCount(2);
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPosition(1, {1, 0, 0});
    line->SetPosition(5, {9, 9, 9});  // outside: ignored
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 0, 0));
    EXPECT_EQ(line->GetPosition(-1), Vector3::zero());
    EXPECT_EQ(line->WorldPositions()[1], Vector3(1, 0, 0)) << "world-space points moved with the object";
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPositions()[1], Vector3(12, 0, 0));
    line->set_positionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

class LineDrawing : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<Camera>()->fieldOfView = 50;
        // a white cube in the middle, its front face at z = -1
        GameObject* cube = GameObject::Create("Cube");
        cube->transform()->set_localScale({2, 2, 2});
        auto* r = cube->AddComponent<MeshRenderer>();
        r->mesh.primitive = PrimitiveType::Cube;
        auto white = std::make_shared<Material>();
        white->shader = "Unlit";
        r->sharedMaterial = white;
        line_ = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line_->startColor = line_->endColor = Color(0, 1, 0, 1);
    }
    bool Green(int x, int y) const {
        const Color c = Pixel(x, y);
        return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f;
    }
    // rows of green in the column x
    int GreenRows(int x) const {
        int rows = 0;
        for (int y = 0; y < kHeight; ++y) rows += Green(x, y) ? 1 : 0;
        return rows;
    }
    LineRenderer* line_ = nullptr;
};

TEST_F(LineDrawing, ABandIsAsWideAsAskedAndHiddenBehindWhatStandsInFront) {
    const int side = kWidth / 2 - 60;  // beside the cube (it covers about 55 pixels each way)
    // in front of the cube: over it and beside it
    line_->SetPositions({{-4, 0, -2}, {4, 0, -2}});
    line_->startWidth = line_->endWidth = 0.4f;
    Draw();
    EXPECT_TRUE(Green(kWidth / 2, kHeight / 2));
    const int thick = GreenRows(side);
    // 0.4 units at 8 units from the camera: about 0.4 / (2 * 8 * tan 25) * 240 = 12.9 rows
    EXPECT_NEAR(thick, 13, 2);

    line_->startWidth = line_->endWidth = 0.1f;
    Draw();
    EXPECT_NEAR(GreenRows(side), 3, 1);

    // behind the cube: hidden where the cube is, seen beside it
    line_->SetPositions({{-4, 0, 2}, {4, 0, 2}});
    line_->startWidth = line_->endWidth = 0.4f;
    Draw();
    EXPECT_FALSE(Green(kWidth / 2, kHeight / 2)) << "a band behind the cube shows through it";
    EXPECT_GT(Luma(Pixel(kWidth / 2, kHeight / 2)), 0.9f);
    EXPECT_GT(GreenRows(kWidth / 2 - 80), 5);

    line_->set_enabled(false);
    Draw();
    EXPECT_EQ(GreenRows(kWidth / 2 - 80), 0) << "a disabled line renderer was drawn";
}

}  // namespace
}  // namespace engine
