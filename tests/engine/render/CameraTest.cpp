/*
 * Pins down the camera's projection arithmetic, the choice of the main camera and the loading of
 * camera settings from JSON. The projection tests set a screen size, place a camera and compare
 * projected points with pixels worked out by trigonometry, then go back through rays and matrices
 * to see that the mappings agree. Screen pixels count from the bottom left, and the z of a screen
 * point is its depth in front of the camera. Each test starts by creating an Engine, before it
 * touches cameras or scenes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../ComponentLoadError.h"
#include "engine/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// The tolerance applies to each component separately, and the trace names the case when a shared
// loop fails.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Leaves the lens at its defaults. The first projection test works out its edges from 60 degrees
// without setting them, so it depends on the default field of view.
Camera* MakeCamera(const std::string& name, Vector3 position, Vector3 euler) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    go->transform()->set_eulerAngles(euler);
    return go->AddComponent<Camera>();
}

TEST(CameraProjection, WorldPointsLandOnTheExpectedPixels) {
    Engine engine;
    Screen::SetSize(800, 600);
    // looks along +x from (1, 2, 3)
    Camera* cam = MakeCamera("Cam", {1, 2, 3}, {0, 90, 0});
    // Half the visible height at distance 10 is 10 * tan(30 degrees), about 5.77, and the 4:3
    // screen makes half the width about 7.70. Points at these offsets must land exactly on the
    // screen's edges.
    const float d = 10.0f;
    const float halfH = d * std::tan(30.0f * Mathf::Deg2Rad);  // 60 degrees vertical
    const float halfW = halfH * 800.0f / 600.0f;
    struct Case {
        const char* label;
        Vector3 world;
        Vector3 screen;
    };
    // The camera stands at x = 1, so x = 11 is 10 in front of it and x = -4 is 5 behind it. Both
    // points lie on its axis and share the middle pixel; only the sign of the depth tells them
    // apart.
    const Case cases[] = {
        {"straight ahead", {11, 2, 3}, {400, 300, d}},
        {"top edge", {11, 2 + halfH, 3}, {400, 600, d}},
        {"bottom edge", {11, 2 - halfH, 3}, {400, 0, d}},
        // looking along +x, the camera's right is -z
        {"right edge", {11, 2, 3 - halfW}, {800, 300, d}},
        {"left edge", {11, 2, 3 + halfW}, {0, 300, d}},
        {"behind the camera has negative depth", {-4, 2, 3}, {400, 300, -5}},
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f, c.label);

    // a smaller viewport maps the same view into its own pixels
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    // The rect covers x from 400 to 800 and y from 0 to 300, so its centre is (600, 150). Its
    // shape is still 4:3, which is why the same halfH reaches its top edge at y = 300.
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);
    ExpectNear(cam->WorldToScreenPoint({11, 2, 3}), {600, 150, d}, 0.05f, "viewport centre");
    ExpectNear(cam->WorldToScreenPoint({11, 2 + halfH, 3}), {600, 300, d}, 0.05f, "viewport top");
}

TEST(CameraProjection, RaysThroughPixelsGoBackToTheProjectedPoints) {
    Engine engine;
    Screen::SetSize(1280, 720);
    Camera* cam = MakeCamera("Cam", {0, 8, -6}, {50, 20, 0});
    cam->fieldOfView = 45.0f;
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0, 5}, {1, 6, -1}};
    for (Vector3 p : points) {
        const Vector3 screen = cam->WorldToScreenPoint(p);
        // The way back only makes sense for a point in front of the camera, so the depth is
        // checked first.
        ASSERT_GT(screen.z, 0.0f);
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // the ray starts on the near plane and passes through the point
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                    cam->nearClipPlane, 1e-3f);
        // The direction has unit length, so this dot product is the distance along the ray to the
        // spot nearest p. If the ray really passes through p, that spot is p itself.
        const float along = Vector3::Dot(p - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), p, 2e-3f, "ray through the projected pixel");
        // The depth kept in screen.z picks the one point on the ray that ScreenToWorldPoint has to
        // return.
        ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f, "screen point back to the world");
    }
}

TEST(CameraProjection, MatricesAgreeWithTheScreenMapping) {
    Engine engine;
    Screen::SetSize(640, 480);
    Camera* cam = MakeCamera("Cam", {2, 3, 4}, {10, -30, 0});
    const Vector3 p{-1, 0, 9};
    const Vector3 view = cam->worldToCameraMatrix().MultiplyPoint3x4(p);
    EXPECT_LT(view.z, 0.0f) << "visible points have negative view z";
    // The result is compared with the range -1 to 1, so this product has to include the
    // perspective divide, which the view matrix above does not need.
    const Vector3 ndc = cam->projectionMatrix(640.0f / 480.0f).MultiplyPoint(view);
    const Vector3 screen = cam->WorldToScreenPoint(p);
    // Maps -1..1 to 0..640: an ndc.x of 0 gives 320, the middle of the screen.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 640.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 480.0f, screen.y, 0.05f);
    // View space looks along negative z while screen depth is positive in front, hence the sign.
    EXPECT_NEAR(-view.z, screen.z, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f) << "between the clipping planes";
}

TEST(CameraProjection, OnAPortraitScreenTheShorterSideKeepsTheLens) {
    Engine engine;
    Camera* camera = MakeCamera("Camera", {0, 0, 0}, {0, 0, 0});
    camera->fieldOfView = 60.0f;
    camera->fieldOfViewOnShorterSide = true;
    // a point 30 degrees to the side of the view lands on the side edge of a portrait screen,
    // and 30 degrees up on the top edge of a landscape one, as without the setting
    const Vector3 side(std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 0, 10.0f);
    const Vector3 up(0, std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 10.0f);
    Screen::SetSize(720, 1280);
    // The distance from the middle column is compared, so either side edge would do.
    EXPECT_NEAR(std::fabs(camera->WorldToScreenPoint(side).x - 360.0f), 360.0f, 0.5f);
    // With an aspect of 720 / 1280 = 0.5625 the vertical half angle has the tangent tan(30
    // degrees) / 0.5625, about 1.026. That makes the full angle about 91.5 degrees.
    EXPECT_GT(camera->VerticalFieldOfView(camera->aspect()), 90.0f);
    Screen::SetSize(1280, 720);
    EXPECT_NEAR(camera->WorldToScreenPoint(up).y, 720.0f, 0.5f);
    // In landscape the height is the shorter side, so the setting changes nothing.
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(camera->aspect()), 60.0f);
    camera->fieldOfViewOnShorterSide = false;
    Screen::SetSize(720, 1280);
    EXPECT_NEAR(camera->WorldToScreenPoint(up).y, 1280.0f, 0.5f) << "off: the field of view stays vertical";
}

TEST(CameraMain, PrefersTheTaggedCameraAndSkipsUnusableOnes) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A", {}, {});
    Camera* b = MakeCamera("B", {}, {});
    Camera* c = MakeCamera("C", {}, {});
    EXPECT_EQ(Camera::main(), a) << "untagged: the first enabled one";
    c->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), c);
    c->set_enabled(false);
    EXPECT_EQ(Camera::main(), a) << "a disabled tagged camera is passed over";
    c->set_enabled(true);
    // The component stays enabled here; switching off its object alone must be enough to rule the
    // camera out.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a) << "an inactive tagged camera is passed over";
    a->set_enabled(false);
    EXPECT_EQ(Camera::main(), b);

    b->depth = 5;
    a->set_enabled(true);
    c->gameObject()->SetActive(true);
    a->depth = 1;
    c->depth = 1;
    // Lower depth comes first: a and c share 1 and b has 5, which gives a, c, b.
    const std::vector<Camera*> order = Camera::allCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a);
    EXPECT_EQ(order[1], c) << "equal depths keep creation order";
    EXPECT_EQ(order[2], b);

    // c carries the tag and is main until this call, so the next line also shows that the removal
    // takes effect at once, with no frame in between.
    Object::DestroyImmediate(c->gameObject());
    EXPECT_EQ(Camera::main(), a) << "a destroyed camera leaves the list";
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST(CameraLoading, LensAndViewportComeFromFilesAndBadValuesAreNamed) {
    Engine engine;
    Json nodes = Json::parse(R"([{"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 200,
         "rect": [0, 0, 0.5, 1], "backgroundColor": [0.1, 0.2, 0.3, 1], "depth": -1}]}])");
    GameObject* go = SceneLoader::Build(nodes, "scene.json", nullptr, true).front();
    auto* cam = go->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_EQ(cam->rect, Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(cam->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(cam->depth, -1.0f);
    EXPECT_EQ(Camera::main(), cam);

    struct Case {
        const char* component;
        const char* expected;
    };
    // The limits themselves are refused: the field of view must lie strictly between 0 and 180,
    // the near plane above 0 and the far plane beyond the near one, so 5 and 5 fail. A key the
    // camera doesn't know, such as "fov", is an error rather than being skipped.
    const Case cases[] = {
        {R"({"type": "Camera", "fieldOfView": 0})", "Camera.fieldOfView"},
        {R"({"type": "Camera", "fieldOfView": 180})", "Camera.fieldOfView"},
        {R"({"type": "Camera", "nearClipPlane": 0})", "Camera.nearClipPlane"},
        {R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 5})", "Camera.farClipPlane"},
        {R"({"type": "Camera", "rect": [0, 0, -1, 1]})", "Camera.rect"},
        {R"({"type": "Camera", "fov": 60})", "fov"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The error has to name both the file and the offending key.
        enginetest::ExpectComponentLoadError(c.component, "x.json", {"x.json", c.expected});
    }
}

}  // namespace
}  // namespace engine
