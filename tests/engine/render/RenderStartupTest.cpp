// Bringing the graphics up on a thread of their own: the context, device and renderer made there
// (and warmed up there) work on the thread that takes them, exactly like ones made on it.
#include "engine/render/RenderStartup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Screen.h"
#include "support/OffscreenDrawing.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// a lit floor, a body casting a shadow on it and the sky: the lit, shadow and sky programs
void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 6, -6});
    cam->transform()->set_rotation(Quaternion::LookRotation(Vector3(0, 0, 1) - Vector3(0, 6, -6)));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({45, 90, 0});
    sun->AddComponent<Light>();
    auto material = [](Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    };
    GameObject* floor = GameObject::Create("Floor");
    auto* plane = floor->AddComponent<MeshRenderer>();
    plane->mesh.primitive = PrimitiveType::Plane;
    plane->sharedMaterial = material(Color(0.7f, 0.8f, 0.6f));
    GameObject* body = GameObject::Create("Body");
    body->transform()->set_position({0, 1, 0});
    auto* capsule = body->AddComponent<SkinnedMeshRenderer>();
    capsule->mesh.primitive = PrimitiveType::Capsule;
    capsule->sharedMaterial = material(Color(0.9f, 0.3f, 0.3f));
}

std::vector<uint8_t> DrawOnce() {
    SceneRenderer& renderer = *RenderSystem::Get().renderer();
    renderer.CaptureNextFrame();
    renderer.Render(kWidth, kHeight);
    return renderer.ReadFrame();
}

class GraphicsStartup : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(kWidth, kHeight);
        BuildScene();
    }
    void TearDown() override {
        RenderSystem::Get().Detach();
        engine_.reset();
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(GraphicsStartup, ARendererMadeAndWarmedUpOnTheStartupThreadDrawsTheSamePixelsAsOneMadeHere) {
    std::vector<uint8_t> here, there;
    std::string why;
    {
        auto window = testsupport::OpenOffscreenWindow(kWidth, kHeight, why);
        if (!window) GTEST_SKIP() << why;
        auto device = RenderDevice::CreateGl(&why);
        if (!device) GTEST_SKIP() << "no GL 3.3: " << why;
        RenderSystem::Get().Attach(std::move(device));
        here = DrawOnce();
        RenderSystem::Get().Detach();
    }
    auto window = testsupport::OpenOffscreenWindow(kWidth, kHeight, why, false);
    ASSERT_NE(window, nullptr) << why;
    // as the windowed player starts: warmed up for a first frame of the window's size
    RenderStartup::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.shadowMapSize = QualitySettings::shadowMapSize();
    RenderStartup startup(*window, options);
    EXPECT_TRUE(startup.WaitForDevice()) << "a device is made before the renderer and its warm-up";
    RenderStartup::Result result = startup.Take();
    ASSERT_NE(result.device, nullptr) << result.error;
    ASSERT_NE(result.renderer, nullptr);
    EXPECT_TRUE(result.contextMade);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(&result.renderer->device(), result.device.get());
    RenderSystem::Get().Attach(std::move(result.device), std::move(result.renderer));
    there = DrawOnce();
    ASSERT_EQ(here.size(), there.size());
    EXPECT_TRUE(here == there) << "the warm-up left something behind, or the startup thread's programs differ";
    int lit = 0;
    for (size_t i = 0; i < there.size(); i += 4) lit += there[i] + there[i + 1] + there[i + 2] > 60;
    EXPECT_GT(lit, kWidth * kHeight / 2) << "the frame is drawn, not left blank";
    EXPECT_EQ(startup.Take().device, nullptr) << "a startup hands its result over once";
    RenderSystem::Get().Detach();  // before the window and its context go
}

TEST_F(GraphicsStartup, AResultNotTakenIsReleasedAndTheContextComesBackToTheCaller) {
    std::string why;
    auto window = testsupport::OpenOffscreenWindow(kWidth, kHeight, why, false);
    if (!window) GTEST_SKIP() << why;
    {
        RenderStartup startup(*window);
        // dropped untaken, as when the game stops before its first frame
    }
    // the context is current here now: a device over it works on this thread
    auto device = RenderDevice::CreateGl(&why);
    ASSERT_NE(device, nullptr) << why;
    RenderSystem::Get().Attach(std::move(device));
    EXPECT_FALSE(DrawOnce().empty());
    RenderSystem::Get().Detach();
    EXPECT_TRUE(window->CreateContext(&why)) << "a second call keeps the context it has";
    EXPECT_TRUE(window->MakeContextCurrent(false));
    EXPECT_TRUE(window->MakeContextCurrent(true));
}

}  // namespace
}  // namespace engine
