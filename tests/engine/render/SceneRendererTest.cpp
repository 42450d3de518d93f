/*
 * Draws small scenes off screen and judges them by pixels read back, by the counters of the last
 * frame and by the PNG written to disk. The helpers put a camera, shapes and a sun into the world;
 * the fixture then draws that world and hands out pixels. Where a test needs one spot of the
 * scene, it projects the world point through the camera and reads the pixel there. Most checks on
 * brightness compare pixels with each other, so they don't depend on exact shades.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OffscreenRender.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// The direction is lookAt minus position, so the two points must differ. The camera is returned
// for tests that project world points to pixels.
Camera* AddCamera(Vector3 position, Vector3 lookAt, float fov = 50.0f) {
    GameObject* go = GameObject::Create("Camera");
    go->set_tag("MainCamera");
    go->transform()->set_position(position);
    go->transform()->set_rotation(Quaternion::LookRotation(lookAt - position));
    Camera* c = go->AddComponent<Camera>();
    c->fieldOfView = fov;
    return c;
}

std::shared_ptr<Material> Colored(Color c, const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shader = shader;
    return m;
}

// The object has no parent, so the local scale is also its world scale. The renderer is returned
// so that a test can swap its material or shadow mode between draws.
template <class R = MeshRenderer>
R* AddShape(PrimitiveType type, Vector3 position, Vector3 scale, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(Mesh::Name(type));
    go->transform()->set_position(position);
    go->transform()->set_localScale(scale);
    R* r = go->template AddComponent<R>();
    r->mesh.primitive = type;
    r->sharedMaterial = std::move(material);
    return r;
}

Light* AddSun(Vector3 euler) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->set_eulerAngles(euler);
    return go->AddComponent<Light>();
}

using SceneDrawing = OffscreenRender;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, which then fails the comparison with the expected text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Tries a write that runs out of room, then one into a folder that doesn't exist, and last a
// normal one. After the failures the older file must be whole and the folder must hold nothing
// else.
TEST_F(SceneDrawing, APictureThatCannotBeWrittenIsAFailureAndLeavesTheOlderOne) {
    AddCamera({2.2f, 2.6f, -3.0f}, {0, 0, 0});
    AddSun({50, -60, 0});
    AddShape(PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, Colored(Color(0.8f, 0.3f, 0.3f)));
    // Asked for before drawing because it applies to the next frame; the saves below all use that
    // one capture.
    renderer().CaptureNextFrame();
    Draw();
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.path() / "shot.png";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the size limit starts.
    std::ofstream(file) << "older picture";
    std::string error;
    {
        testsupport::FileSizeLimit full(64);  // a full disk: the PNG is far larger
        // The limit lasts for this block alone, which lets the final save of the same picture
        // succeed.
        EXPECT_FALSE(renderer().SavePng(file, &error));
    }
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(ReadText(file), "older picture");
    EXPECT_FALSE(renderer().SavePng(dir.path() / "missing" / "shot.png", &error)) << "no folder is made";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";

    ASSERT_TRUE(renderer().SavePng(file, &error)) << error;
    // A PNG begins with a non-text byte followed by the letters PNG, hence the start at index 1.
    EXPECT_EQ(ReadText(file).substr(1, 3), "PNG");
}

// The camera sits above, in front of and to the right of the cube, so the three faces are all in
// view. Each must be brighter than 0.05, and each pair must differ by more than 0.04, which flat
// lighting without a direction would fail.
TEST_F(SceneDrawing, LitCubeFacesDifferInBrightness) {
    Camera* cam = AddCamera({2.2f, 2.6f, -3.0f}, {0, 0, 0});
    AddSun({50, -60, 0});
    AddShape(PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, Colored(Color(0.8f, 0.8f, 0.8f)));
    Draw();
    struct Face {
        const char* name;
        Vector3 centre;
    };
    const Face faces[] = {{"top", {0, 0.5f, 0}}, {"front (-z)", {0, 0, -0.5f}}, {"side (+x)", {0.5f, 0, 0}}};
    float luma[3];
    for (int i = 0; i < 3; ++i) {
        // Projects the middle of the face, well away from its edges, to find the pixel to read.
        const Vector3 s = cam->WorldToScreenPoint(faces[i].centre);
        luma[i] = Luma(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
        SCOPED_TRACE(faces[i].name);
        EXPECT_GT(luma[i], 0.05f) << "the face is drawn and lit";
    }
    EXPECT_GT(std::fabs(luma[0] - luma[1]), 0.04f);
    EXPECT_GT(std::fabs(luma[0] - luma[2]), 0.04f);
    EXPECT_GT(std::fabs(luma[1] - luma[2]), 0.04f);
}

TEST_F(SceneDrawing, ShadowDarkensTheFloorUnderACharacter) {
    Camera* cam = AddCamera({0, 9, -7}, {0, 0, 1});
    Light* sun = AddSun({45, 90, 0});  // the shadow falls to +x, in view of the camera
    AddShape(PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, Colored(Color(0.7f, 0.8f, 0.6f)));
    auto* body = AddShape<SkinnedMeshRenderer>(PrimitiveType::Capsule, {0, 1, 0}, {0.9f, 1, 0.9f},
                                               Colored(Color(0.9f, 0.3f, 0.3f)));
    // where the sun's ray through the body's middle meets the floor
    const Vector3 forward = sun->transform()->forward();
    // Follows the sun's ray down from height 1 to the floor. The sun's forward is about (0.707,
    // -0.707, 0), so the factor is 1.414 and the spot is (1, 0, 0), clear of the body, whose
    // radius is 0.45.
    const Vector3 shadowSpot = Vector3(0, 1, 0) + forward * (-1.0f / forward.y);
    const Vector3 s = cam->WorldToScreenPoint(shadowSpot);
    // Both frames read the same pixel and differ in this mode alone, so any darkening comes from
    // the shadow and not from the body covering the floor.
    body->shadowCastingMode = ShadowCastingMode::Off;
    Draw();
    const float lit = Luma(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
    body->shadowCastingMode = ShadowCastingMode::On;
    Draw();
    const float shadowed = Luma(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)));
    EXPECT_LT(shadowed, lit * 0.8f) << "shadowed " << shadowed << ", lit " << lit;
    // Describes the latest frame, the one drawn with the caster on.
    EXPECT_TRUE(renderer().lastFrame().shadows);
}

TEST_F(SceneDrawing, UnusableMaterialsDrawMagentaAndAreReportedOnce) {
    struct Case {
        const char* label;
        std::string shader;
        std::string texture;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown shader", "NoSuchShader", "", "unknown shader 'NoSuchShader'"},
        {"missing texture", "Standard", "Textures/NotThere", "Textures/NotThere.png"},
    };
    AddCamera({0, 0, -2}, {0, 0, 0});
    // Wide enough to cover the middle of the picture. It starts without a material, but the loop
    // sets one before the first draw.
    MeshRenderer* cube = AddShape(PrimitiveType::Cube, {0, 0, 0}, {3, 3, 1}, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::LogCapture log;
        // Green on purpose: magenta at the centre can't come from the material's own colour.
        auto m = Colored(Color(0.2f, 0.6f, 0.2f));
        m->shader = c.shader;
        m->texture = c.texture;
        cube->sharedMaterial = m;
        Draw();
        // The second draw uses the same faulty material, so the count of exactly 1 fails both when
        // nothing is reported and when each frame reports again.
        Draw();
        const Color centre = Pixel(kWidth / 2, kHeight / 2);
        EXPECT_GT(centre.r, 0.95f);
        EXPECT_LT(centre.g, 0.05f);
        EXPECT_GT(centre.b, 0.95f);
        int mentions = 0;
        for (const auto& line : log.lines)
            if (line.message.find(c.logged) != std::string::npos) ++mentions;
        EXPECT_EQ(mentions, 1);
    }
}

// Lays out 20 columns by 10 rows: cube 199 has i % 20 = 19 and i / 20 = 9, so it stands at x = 9,
// z = 4. Each cube has a material object of its own, so batching can't rely on sharing the
// pointer.
TEST_F(SceneDrawing, ManyObjectsOfOneShapeShareOneInstancedDraw) {
    AddCamera({0, 20, -20}, {0, 0, 0});
    for (int i = 0; i < 200; ++i)
        AddShape(PrimitiveType::Cube, {static_cast<float>(i % 20) - 10, 0.5f, static_cast<float>(i / 20) - 5},
                 {0.5f, 0.5f, 0.5f}, Colored(Color(i / 200.0f, 0.5f, 1 - i / 200.0f)));
    Draw();
    EXPECT_EQ(renderer().lastFrame().renderers, 200);
    EXPECT_EQ(renderer().lastFrame().batches, 1) << "colours differ per instance, not per draw";
}

// Draws one scene with the fixture's renderer and again with a second one on the null device, then
// compares counters, since the null device has no picture to compare.
TEST_F(SceneDrawing, TheNullDeviceWalksTheSamePath) {
    AddCamera({0, 5, -8}, {0, 0, 0});
    AddShape(PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, Colored(Color::white()));
    AddShape<SkinnedMeshRenderer>(PrimitiveType::Capsule, {0, 1, 0}, {1, 1, 1}, Colored(Color::red()));
    AddShape(PrimitiveType::Cube, {2, 0.5f, 0}, {1, 1, 1}, Colored(Color(0, 0, 1, 0.5f), "Transparent"));
    Draw();
    const FrameInfo gl = renderer().lastFrame();
    auto null = RenderDevice::CreateNull();
    // Built on a reference to the device, so the device is declared first and is destroyed after
    // the renderer.
    SceneRenderer headless(*null);
    headless.Render(kWidth, kHeight);
    EXPECT_EQ(headless.lastFrame().drawCalls, gl.drawCalls);
    EXPECT_EQ(headless.lastFrame().batches, gl.batches);
    // Keeps the equality above from passing on two empty frames; three shapes have to take more
    // than three draws.
    EXPECT_GT(gl.drawCalls, 3);
}

}  // namespace
}  // namespace engine
