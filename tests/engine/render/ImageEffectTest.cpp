// Image effects over real (off-screen) frames: a copy changes no pixel, the colour grade's
// material floats reach the shader, a chain of effects applies each in turn, the source image
// carries a depth texture exactly when the camera's depth-texture mode asks for one, and a grade
// the world's shaders draw matches the same grade drawn through an image.
#include "engine/render/ImageEffect.h"

#include <gtest/gtest.h>

#include "OffscreenRender.h"
#include "support/Shapes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

namespace engine {
namespace {

// remembers what the renderer handed it, then copies through its material
class ProbeEffect : public ImageEffect {
public:
    void OnRenderImage(const RenderImage& source, const RenderImage& destination) override {
        ++calls;
        sourceDepth = static_cast<bool>(source.depth);
        sourceWidth = source.width();
        ImageEffect::OnRenderImage(source, destination);
    }
    int calls = 0;
    bool sourceDepth = false;
    int sourceWidth = 0;
};

// the same grade as a plain "ColorGrade" effect, told to the renderer as one of each pixel alone
class FoldedGrade : public ImageEffect {
public:
    FoldedGrade() { shader = "ColorGrade"; }
    bool PixelGrade(ColorGrade& grade) override { return MaterialGrade(grade); }
};

class ImageEffectDrawing : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        if (IsSkipped()) return;
        camera_ = GameObject::Create("Camera");
        camera_->set_tag("MainCamera");
        camera_->transform()->set_position({0, 0, -10});
        auto* cam = camera_->AddComponent<Camera>();
        cam->fieldOfView = 50;
        cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
        testsupport::AddShape(PrimitiveType::Cube, {0, 0, 0}, Color(0.8f, 0.2f, 0.2f, 1), "Unlit", 3);
    }
    Color Middle() const { return Pixel(kWidth / 2, kHeight / 2); }
    Color Corner() const { return Pixel(5, 5); }
    GameObject* camera_ = nullptr;
};

TEST_F(ImageEffectDrawing, ACopyChangesNoPixelAndTheGradesFloatsReachItsShader) {
    Draw();
    const std::vector<uint8_t> plain = pixels_;
    const Color red = Middle(), sky = Corner();
    ASSERT_NEAR(red.r, 0.8f, 0.02f);

    auto* effect = camera_->AddComponent<ImageEffect>();
    Draw();
    EXPECT_EQ(pixels_, plain) << "a copy through the off-screen image changed the picture";

    effect->shader = "ColorGrade";
    struct Case {
        const char* label;
        float brightness, contrast, saturation;
        Color middle;
    };
    const float grey = 0.2126f * 0.8f + 0.7152f * 0.2f + 0.0722f * 0.2f;
    const Case cases[] = {
        {"no change", 1, 1, 1, red},
        {"half as bright", 0.5f, 1, 1, Color(0.4f, 0.1f, 0.1f, 1)},
        {"no saturation is the luma", 1, 1, 0, Color(grey, grey, grey, 1)},
        {"contrast 0 is flat grey", 1, 0, 1, Color(0.5f, 0.5f, 0.5f, 1)},
        {"double contrast about the middle", 1, 2, 1, Color(1.0f, 0.0f, 0.0f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        effect->material()->SetFloat("_Brightness", c.brightness);
        effect->material()->SetFloat("_Contrast", c.contrast);
        effect->material()->SetFloat("_Saturation", c.saturation);
        Draw();
        const Color m = Middle();
        EXPECT_NEAR(m.r, c.middle.r, 0.02f);
        EXPECT_NEAR(m.g, c.middle.g, 0.02f);
        EXPECT_NEAR(m.b, c.middle.b, 0.02f);
    }
    // the background went through the grade as well (contrast 2 from the last case)
    EXPECT_NEAR(Corner().b, std::clamp((sky.b - 0.5f) * 2 + 0.5f, 0.0f, 1.0f), 0.03f);
}

TEST_F(ImageEffectDrawing, AtTheHighestLevelACopyKeepsTheMultisampledEdges) {
    QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::levels().size()) - 1);
    ASSERT_GT(QualitySettings::msaa(), 1);
    camera_->transform()->set_rotation(Quaternion::Euler(0, 0, 20));  // slanted edges
    Draw();
    const std::vector<uint8_t> plain = pixels_;
    camera_->AddComponent<ImageEffect>();
    Draw();
    QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
    EXPECT_EQ(pixels_, plain) << "the camera's image lost its multisampling";
}

TEST_F(ImageEffectDrawing, EffectsRunInOrderAndTheSourceHasDepthOnlyWhenAskedFor) {
    auto* first = camera_->AddComponent<ProbeEffect>();
    auto* second = camera_->AddComponent<ProbeEffect>();
    for (ProbeEffect* e : {first, second}) {
        e->shader = "ColorGrade";
        e->material()->SetFloat("_Brightness", 0.5f);
    }
    Draw();
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(first->sourceWidth, kWidth);
    EXPECT_NEAR(Middle().r, 0.2f, 0.02f) << "the second effect did not work on the first one's image";
    EXPECT_FALSE(first->sourceDepth);

    struct Case {
        DepthTextureMode mode;
        bool depth;
    };
    const Case cases[] = {{DepthTextureMode::Depth, true},
                          {DepthTextureMode::DepthNormals, true},
                          {DepthTextureMode::MotionVectors, false},
                          {DepthTextureMode::Depth | DepthTextureMode::MotionVectors, true},
                          {DepthTextureMode::None, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        camera_->GetComponent<Camera>()->depthTextureMode = c.mode;
        Draw();
        EXPECT_EQ(first->sourceDepth, c.depth);
        EXPECT_NEAR(Middle().r, 0.2f, 0.02f);
    }

    second->set_enabled(false);
    Draw();
    EXPECT_EQ(second->calls, 1 + 5) << "a disabled effect was called";
    EXPECT_NEAR(Middle().r, 0.4f, 0.02f);
}

TEST_F(ImageEffectDrawing, AGradeDrawnByTheWorldsShadersMatchesTheGradeThroughAnImage) {
    // lit and unlit, opaque, blended and added, over the sky
    using testsupport::AddShape;
    AddShape(PrimitiveType::Sphere, {-2.5f, 1, 0}, Color(0.3f, 0.7f, 0.4f, 1), "Standard", 2.5f);
    AddShape(PrimitiveType::Cube, {0.5f, -0.5f, -2}, Color(0.9f, 0.8f, 0.1f, 0.5f), "Transparent", 1.5f);  // glass
    AddShape(PrimitiveType::Sphere, {-2, 0.5f, -2.5f}, Color(0.3f, 0.1f, 0.2f, 0.5f), "Additive", 1.2f);   // glow
    camera_->transform()->set_rotation(Quaternion::Euler(-12, 0, 0));  // sky above the shapes

    struct Case {
        const char* label;
        float brightness, contrast, saturation;
    };
    const Case cases[] = {{"as drawn", 1, 1, 1},
                          {"darker, flatter, greyer", 0.8f, 0.7f, 0.5f},
                          {"the arena's grade", 1, 1.1f, 1.15f},
                          {"grey", 1, 1, 0}};
    auto* folded = camera_->AddComponent<FoldedGrade>();
    auto* through = camera_->AddComponent<ImageEffect>();
    through->shader = "ColorGrade";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (ImageEffect* e : {static_cast<ImageEffect*>(folded), through}) {
            e->material()->SetFloat("_Brightness", c.brightness);
            e->material()->SetFloat("_Contrast", c.contrast);
            e->material()->SetFloat("_Saturation", c.saturation);
        }
        folded->set_enabled(false);
        through->set_enabled(true);
        Draw();
        EXPECT_EQ(renderer().lastFrame().imageEffects, 1);
        const std::vector<uint8_t> image = pixels_;
        folded->set_enabled(true);
        through->set_enabled(false);
        Draw();
        EXPECT_EQ(renderer().lastFrame().imageEffects, 0) << "the grade still went through an image";
        EXPECT_EQ(renderer().lastFrame().foldedGrades, 1);
        // Rounding apart, the two differ only where a blended colour's grade leaves [0, 1]: drawn
        // graded, it is clamped before the blend (the glass's blue under the arena's grade).
        int worst = 0;
        size_t apart = 0, channels = 0;
        for (size_t i = 0; i < image.size(); ++i) {
            if (i % 4 == 3) continue;
            const int d = std::abs(static_cast<int>(image[i]) - static_cast<int>(pixels_[i]));
            apart += d > 2;
            ++channels;
            worst = std::max(worst, d);
        }
        EXPECT_LE(worst, 8);
        EXPECT_LE(apart, channels / 20) << "channels more than 2 levels apart";
    }
}

}  // namespace
}  // namespace engine
