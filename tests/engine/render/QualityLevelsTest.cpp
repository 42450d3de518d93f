// The lowest and the highest quality level drawn for real: the lowest is a quarter of the pixels
// and no shadows, yet still the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "OffscreenRender.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using QualityLevels = OffscreenRender;

// Renders one scene at the first and the last quality level and compares brightness, then checks
// how a settings file picks the level an engine starts with. Lumas turns RGBA bytes into one
// brightness from 0 to 1 per pixel, in the same order, so pictures of different sizes can be
// compared pixel by pixel. The drawing test needs the off-screen window, while the settings test
// only builds engines over temporary asset folders.
std::vector<float> Lumas(const std::vector<uint8_t>& rgba) {
    std::vector<float> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (0.2126f * rgba[i * 4] + 0.7152f * rgba[i * 4 + 1] + 0.0722f * rgba[i * 4 + 2]) / 255.0f;
    return out;
}

TEST_F(QualityLevels, TheLowestLevelDrawsTheSceneSmallerAndWithoutShadows) {
    GameObject* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 6, -6});
    cam->transform()->set_rotation(Quaternion::LookRotation(Vector3(0, 0, 1) - Vector3(0, 6, -6)));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto add = [](PrimitiveType type, Vector3 at, Vector3 scale, Color color) {
        GameObject* go = GameObject::Create("Shape");
        go->transform()->set_position(at);
        go->transform()->set_localScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh.primitive = type;
        r->sharedMaterial = std::make_shared<Material>();
        r->sharedMaterial->color = color;
    };
    add(PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, Color(0.8f, 0.8f, 0.8f));
    // Three units tall and centred at 1.5, so it stands on the floor and its shadow falls next to
    // it.
    add(PrimitiveType::Cube, {0, 1.5f, 1}, {1.5f, 3, 1.5f}, Color(0.9f, 0.3f, 0.3f));

    QualitySettings::SetQualityLevel(0);
    Draw();
    // Half the width and half the height, 160 by 120, make a quarter of the pixels.
    ASSERT_EQ(renderer().frameWidth(), kWidth / 2);
    ASSERT_EQ(renderer().frameHeight(), kHeight / 2);
    // Turned into a separate array now, because the renderer is used again for the high level.
    const std::vector<float> low = Lumas(renderer().ReadFrame());
    const auto [darkest, brightest] = std::minmax_element(low.begin(), low.end());
    EXPECT_GT(*brightest - *darkest, 0.2f) << "the lowest level drew a blank picture";

    // Levels count from zero, so the last one is the size less one.
    QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::levels().size()) - 1);
    Draw();
    ASSERT_EQ(renderer().frameWidth(), kWidth);
    const std::vector<float> high = Lumas(renderer().ReadFrame());
    // the same picture on the whole, but the shadow the cube casts is only in the high one
    int darker = 0;
    double difference = 0.0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            const float a = low[static_cast<size_t>(y) * (kWidth / 2) + x];
            // Each low pixel is matched with the high one at twice its coordinates: (10, 5) is
            // index 5 * 160 + 10 = 810 in the low picture and 10 * 320 + 20 = 3220 in the high
            // one.
            const float b = high[static_cast<size_t>(y * 2) * kWidth + x * 2];
            difference += std::fabs(a - b);
            // Counts only places where the high picture is clearly darker, as a shadow makes it; a
            // brighter pixel adds to the difference but not here.
            if (b < a - 0.1f) ++darker;
        }
    // The mean over all compared pixels, so a shadow on part of the floor may stay under the limit
    // while a different scene would not.
    difference /= (kWidth / 2) * (kHeight / 2);
    EXPECT_LT(difference, 0.1) << "the two levels drew different scenes";
    EXPECT_GT(darker, 50) << "no shadow at the highest level";
}

TEST(QualityStartLevel, TheProjectSettingsChooseItAndABrokenFileKeepsTheDefaultNamingWhatIsWrong) {
    struct Case {
        const char* text;
        int level;
        bool frameTime;
        const char* problem;  // null: no error logged
    } cases[] = {
        {R"({"startLevel": 0, "showFrameTime": true})", 0, true, nullptr},
        {R"({"startLevel": 6})", QualitySettings::kDefaultLevel, false, "field 'startLevel': 6 is not a level from 0 to 5"},
        {R"({"startLevel": "low"})", QualitySettings::kDefaultLevel, false, "field 'startLevel'"},
        {R"({"startlevel": 1})", QualitySettings::kDefaultLevel, false, "startlevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir assets;
        // Written before the engine is built, since the level is checked right after construction
        // with no other call to load it.
        assets.Write("ProjectSettings/Quality.json", c.text);
        // Set up ahead of the engine so that messages logged during its construction are caught.
        testsupport::LogCapture log;
        EngineOptions options;
        options.assetsRoot = assets.path();
        Engine engine(options);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(QualitySettings::showFrameTime(), c.frameTime);
        if (c.problem) {
            EXPECT_TRUE(log.Contains("Quality.json: ")) << "the file is not named";
            // The last row differs from the real field only in the case of one letter: it must be
            // reported by name and must not set the level.
            EXPECT_TRUE(log.Contains(c.problem));
        } else {
            // A valid file must load without a single log line, not merely without errors.
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

}  // namespace
}  // namespace engine
