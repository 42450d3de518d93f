// BrightnessEffect over a real (off-screen) frame: its three fields grade the camera's picture
// (each 1 changes nothing), and the name labels and canvases stay outside the grade.
#include "behaviours/BrightnessEffect.h"

#include <gtest/gtest.h>

#include "behaviours/CameraDepthTextureModeChanger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRender.h"
#include "support/Shapes.h"

namespace arena {
namespace {

using namespace engine;

// Places one cube in front of the main camera, so that the centre of the picture shows a known
// colour.
class BrightnessDrawing : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        // A skip in the base class returns only from its own SetUp, so it must be checked here
        // before anything is built.
        if (IsSkipped()) return;
        camera_ = GameObject::Create("Camera");
        camera_->set_tag("MainCamera");
        camera_->transform()->set_position({0, 0, -10});
        camera_->AddComponent<Camera>()->fieldOfView = 50;
        // The unlit shader keeps light out of the result, so the pixel is the given colour until
        // the effect changes it.
        testsupport::AddShape(PrimitiveType::Cube, {0, 0, 0}, Color(0.6f, 0.3f, 0.2f, 1), "Unlit", 3);
    }
    Color Middle() const { return Pixel(kWidth / 2, kHeight / 2); }
    GameObject* camera_ = nullptr;
};

TEST_F(BrightnessDrawing, TheFieldsGradeThePictureAndOnesLeaveItAsDrawn) {
    Draw();
    const std::vector<uint8_t> plain = pixels_;
    auto* effect = camera_->AddComponent<BrightnessEffect>();
    EXPECT_EQ(effect->shader, "ColorGrade");
    Draw();
    EXPECT_EQ(pixels_, plain) << "the construction values changed the picture";

    effect->Brightness = 1.5f;
    effect->Saturation = 0.0f;
    Draw();
    // Saturation 0 reduces all three channels to the weighted brightness: 0.1276 + 0.2146 + 0.0144
    // = 0.3566, which times 1.5 is about 0.535. The tolerance of 0.02 leaves room for 8-bit
    // rounding.
    const float luma = (0.2126f * 0.6f + 0.7152f * 0.3f + 0.0722f * 0.2f) * 1.5f;
    EXPECT_NEAR(Middle().r, luma, 0.02f);
    EXPECT_NEAR(Middle().g, luma, 0.02f);
    EXPECT_NEAR(Middle().b, luma, 0.02f);
    // Read after drawing, this shows that the field's value reached the material.
    EXPECT_FLOAT_EQ(effect->material()->GetFloat("_Brightness"), 1.5f);

    // The fields keep their grading values, so only the disabled state can bring the plain picture
    // back.
    effect->set_enabled(false);
    Draw();
    EXPECT_EQ(pixels_, plain) << "a disabled effect still graded the picture";
}

TEST(CameraDepthTextureModeChangerRun, SetsTheMainCamerasModeWhenEnabled) {
    Engine engine;
    GameObject* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    GameObject* holder = GameObject::Create("Changer");
    // The object is inactive while the component is added, which leaves time to set the field
    // before the component is first enabled.
    holder->SetActive(false);
    auto* changer = holder->AddComponent<CameraDepthTextureModeChanger>();
    changer->DepthTextureMode = DepthTextureMode::Depth | DepthTextureMode::MotionVectors;
    // Assigning the field must not touch the camera yet; the mode is applied on activation.
    EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::None);
    holder->SetActive(true);
    EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::Depth | DepthTextureMode::MotionVectors);
    EXPECT_TRUE(camera->rendersDepthTexture());
}

}  // namespace
}  // namespace arena
