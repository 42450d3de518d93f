/*
 * Checks how the camera brain picks the live virtual camera and blends the main camera to it, and
 * how a virtual camera works out its own view from its targets. The usual path is to build the
 * cameras, change a priority or a target, run an update and read the main camera's transform,
 * where the result appears. Changes show only after an update, which comes from engine.Step() or
 * from calling the brain or the virtual camera directly. A step is 1/60 s, so blend times turn
 * into frame counts. The last test reads the same settings from scene JSON and checks that bad
 * values are named.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../ComponentLoadError.h"
#include "engine/Engine.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// Each axis is compared on its own, so the tolerance is per component and not a distance. The
// trace adds `what` to a failure, which would otherwise point only at this helper.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The name matters beyond messages: blend overrides are matched against it. The order of calls
// matters too, because among equal priorities the camera enabled last wins.
VirtualCamera* MakeVirtualCamera(const std::string& name, int priority, Vector3 position, float fov = 60.0f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    auto* vcam = go->AddComponent<VirtualCamera>();
    vcam->priority = priority;
    vcam->fieldOfView = fov;
    return vcam;
}

struct MainCamera {
    Camera* camera;
    CameraBrain* brain;
    std::vector<std::pair<std::string, std::string>> activations;  // (incoming, outgoing)
};

// The result is returned by value, so nothing may keep a reference to it in here. Subscribing is
// left to Record, which runs once the caller's variable has its final place.
MainCamera MakeMainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    MainCamera m{go->AddComponent<Camera>(), go->AddComponent<CameraBrain>(), {}};
    return m;
}

// The listener keeps a reference to `m`, so that variable must stay alive and in place for as long
// as the brain can report a change.
void Record(MainCamera& m) {
    m.brain->cameraActivated.Subscribe([&m](VirtualCamera* in, VirtualCamera* out) {
        // Names are copied at the time of the call, because a camera may be destroyed before the
        // list is compared. Either pointer can be null: there is no outgoing camera at the first
        // activation, nor after the outgoing one was destroyed.
        m.activations.emplace_back(in ? in->name() : "none", out ? out->name() : "none");
    });
}

using Activations = std::vector<std::pair<std::string, std::string>>;

TEST(CameraBrainChoice, HighestPriorityIsLiveAndTiesGoToTheMostRecentlyEnabled) {
    Engine engine;
    MainCamera m = MakeMainCamera();
    Record(m);
    // Cuts make the new position visible in the same step as the change, so one step after each
    // change is enough.
    m.brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
    VirtualCamera* a = MakeVirtualCamera("A", 10, {1, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", 5, {2, 0, 0});
    EXPECT_EQ(m.brain->liveCamera(), nullptr) << "nothing is live before the first update";

    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), a);
    ExpectNear(m.camera->transform()->position(), {1, 0, 0}, 1e-5f, "the first live camera is cut to");
    EXPECT_EQ(m.activations, (Activations{{"A", "none"}}));

    b->priority = 20;
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), b);
    ExpectNear(m.camera->transform()->position(), {2, 0, 0}, 1e-5f, "cut to B");

    VirtualCamera* c = MakeVirtualCamera("C", 20, {3, 0, 0});
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), c) << "equal priority: the later enabled one";
    // B and C both have priority 20. This puts B ahead of C without changing a priority or
    // enabling it again.
    b->MakeMostRecent();
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), b);
    b->set_enabled(false);
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), c) << "a disabled camera is never live";
    Object::DestroyImmediate(c->gameObject());
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), a);
    // This step changes nothing, and so must add no entry to the list compared below.
    engine.Step();
    EXPECT_EQ(m.activations,
              (Activations{{"A", "none"}, {"B", "A"}, {"C", "B"}, {"B", "C"}, {"C", "B"}, {"A", "none"}}))
        << "each change is reported once; a destroyed outgoing camera reads as none";

    // a disabled brain only moves when updated by hand
    m.brain->set_enabled(false);
    // B has priority 20 against A's 10 and would win at once if the brain were still updating with
    // the engine.
    b->set_enabled(true);
    engine.Step(3);
    EXPECT_EQ(m.brain->liveCamera(), a);
    m.brain->UpdateNow();
    EXPECT_EQ(m.brain->liveCamera(), b);
}

TEST(CameraBrainChoice, ListenerChangesApplyOnTheNextUpdate) {
    Engine engine;
    MainCamera m = MakeMainCamera();
    m.brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
    VirtualCamera* a = MakeVirtualCamera("A", 1, {});
    VirtualCamera* b = MakeVirtualCamera("B", 0, {});
    int calls = 0;
    m.brain->cameraActivated.Subscribe([&](VirtualCamera* in, VirtualCamera*) {
        ++calls;
        // The first activation swaps the priorities while the brain is still inside its update. A
        // therefore stays live for that step and B follows on the next, which gives two calls in
        // all. The second call brings in B and skips this branch.
        if (in == a) {
            a->priority = 0;
            b->priority = 1;
            m.brain->UpdateNow(0.0f);  // re-entry is ignored
        }
    });
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), a);
    engine.Step();
    EXPECT_EQ(m.brain->liveCamera(), b);
    EXPECT_EQ(calls, 2);
}

TEST(CameraBrainBlend, EaseInOutReachesTheMidpointHalfWayThrough) {
    Engine engine;  // frames of 1/60 s
    MainCamera m = MakeMainCamera();
    m.brain->defaultBlend = {CameraBlendStyle::EaseInOut, 2.0f};
    VirtualCamera* a = MakeVirtualCamera("A", 10, {0, 0, 0}, 40.0f);
    VirtualCamera* b = MakeVirtualCamera("B", 5, {10, 0, 0}, 80.0f);
    b->transform()->set_eulerAngles({0, 90, 0});
    engine.Step();
    ASSERT_EQ(m.brain->liveCamera(), a);

    b->priority = 20;
    // The step that notices the new priority shows the blend at time 0, so elapsed time counts
    // from the steps after it.
    engine.Step();  // the blend starts from A's view
    EXPECT_EQ(m.brain->liveCamera(), b);
    EXPECT_TRUE(m.brain->IsBlending());
    EXPECT_TRUE(m.brain->IsLive(a)) << "the outgoing camera is live during the blend";
    ExpectNear(m.camera->transform()->position(), {0, 0, 0}, 1e-4f, "blend start");

    engine.Step(30);  // 0.5 s: smooth step of 1/4
    // The ease is 3t^2 - 2t^3. At t = 0.5 / 2 = 0.25 that is 0.1875 - 0.03125 = 0.15625, where a
    // linear blend would be at 0.25.
    EXPECT_NEAR(m.camera->transform()->position().x, 10.0f * 0.15625f, 1e-3f);
    engine.Step(30);  // 1 s of 2
    ExpectNear(m.camera->transform()->position(), {5, 0, 0}, 1e-3f, "midpoint");
    // The lens and the rotation share the position's weight: half way from 40 to 80 is 60, and
    // half way from 0 to 90 degrees is 45.
    EXPECT_NEAR(m.camera->fieldOfView, 60.0f, 1e-3f);
    EXPECT_NEAR(m.camera->transform()->eulerAngles().y, 45.0f, 0.05f);
    EXPECT_NEAR(m.brain->blendProgress(), 0.5f, 1e-3f);

    // With the 60 steps before, this makes 121, one more than the 120 that 2 s take, so rounding
    // in the summed frame times cannot leave the blend just short of its end.
    engine.Step(61);
    EXPECT_FALSE(m.brain->IsBlending());
    EXPECT_FALSE(m.brain->IsLive(a));
    ExpectNear(m.camera->transform()->position(), {10, 0, 0}, 1e-4f, "blend end");
    EXPECT_FLOAT_EQ(m.camera->fieldOfView, 80.0f);
}

TEST(CameraBrainBlend, OverridesPickTheBlendPerPair) {
    Engine engine;
    MainCamera m = MakeMainCamera();
    CameraBrain& brain = *m.brain;
    brain.defaultBlend = {CameraBlendStyle::EaseInOut, 2.0f};
    // The list starts with a wildcard entry that also fits Game to Win. The exact entry stands
    // last and must still be chosen, so the match depends on how specific an entry is and not on
    // its place in the list.
    brain.blendOverrides = {
        {"*", "Win", {CameraBlendStyle::Linear, 4.0f}},
        {"Game", "*", {CameraBlendStyle::Linear, 3.0f}},
        {"Game", "Win", {CameraBlendStyle::Cut, 0.0f}},
    };
    struct Case {
        const char* from;
        const char* to;
        CameraBlendStyle style;
        float time;
    };
    const Case cases[] = {
        {"Game", "Win", CameraBlendStyle::Cut, 0.0f},       // exact pair first
        {"Game", "Menu", CameraBlendStyle::Linear, 3.0f},   // from-to-any next
        {"Menu", "Win", CameraBlendStyle::Linear, 4.0f},    // any-to last
        {"Menu", "Game", CameraBlendStyle::EaseInOut, 2.0f},  // default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const CameraBlend blend = brain.BlendFor(c.from, c.to);
        EXPECT_EQ(blend.style, c.style);
        EXPECT_FLOAT_EQ(blend.time, c.time);
    }

    VirtualCamera* game = MakeVirtualCamera("Game", 10, {0, 0, 0});
    VirtualCamera* win = MakeVirtualCamera("Win", 0, {8, 0, 0});
    VirtualCamera* menu = MakeVirtualCamera("Menu", 0, {0, 8, 0});
    engine.Step();
    win->priority = 20;
    // Win's 20 beats Game's 10, and the exact override is a cut, so a single step both switches
    // and arrives.
    engine.Step();
    EXPECT_FALSE(brain.IsBlending()) << "Game to Win cuts";
    ExpectNear(m.camera->transform()->position(), {8, 0, 0}, 1e-5f, "cut");

    // Win to Menu uses the default 2 s ease; interrupting it blends on from the view shown then
    menu->priority = 30;
    // The first step starts the blend and the other 60 make 1 s of 2. Half way from (8, 0, 0) to
    // (0, 8, 0) is (4, 4, 0).
    engine.Step(61);
    const Vector3 shown = m.camera->transform()->position();
    ExpectNear(shown, {4, 4, 0}, 1e-3f, "half way from Win to Menu");
    game->priority = 40;
    // The interrupted blend is only half done, so starting from Menu's own position would make the
    // picture jump from (4, 4, 0) to (0, 8, 0).
    engine.Step();
    ExpectNear(m.camera->transform()->position(), shown, 1e-4f, "the new blend starts where the old one was");
    engine.Step(60);  // Menu to Game: the default ease, half way after 1 s
    // Game sits at the origin, so half way there from the view shown is simply half of it, about
    // (2, 2, 0).
    ExpectNear(m.camera->transform()->position(), shown * 0.5f, 1e-3f, "half way from the mixed view");
}

TEST(VirtualCameraStages, FollowKeepsTheOffsetWithDampingAndAimsAtTheTrackedPoint) {
    Engine engine;
    GameObject* target = GameObject::Create("Target");
    target->transform()->set_position({1, 0, 2});
    VirtualCamera* vcam = MakeVirtualCamera("Game", 10, {50, 50, 50});
    vcam->follow = target->transform();
    vcam->lookAt = target->transform();
    vcam->followOffset = {0, 3, -4};
    vcam->trackedObjectOffset = {0, 3, 0};
    vcam->followDamping = 0.5f;
    vcam->aimDamping = 0.0f;

    // There is no earlier update to ease from, so the camera goes straight from (50, 50, 50) to
    // the target plus the offset: (1, 0, 2) + (0, 3, -4) = (1, 3, -2). The tracked point is (1, 3,
    // 2), at the camera's own height, so it looks along +z.
    vcam->UpdateStages(0.1f);
    ExpectNear(vcam->transform()->position(), {1, 3, -2}, 1e-5f, "the first update snaps to the offset");
    ExpectNear(vcam->transform()->forward(), {0, 0, 1}, 1e-5f, "looks level at the raised point");

    target->transform()->set_position({11, 0, 2});
    vcam->UpdateStages(0.1f);
    // Damping closes a share of 1 - e^(-dt / damping) of the gap per update. For 0.1 s and 0.5
    // that is about 0.181, so x goes from 1 to about 2.81 on its way to 11.
    const float closed = 1.0f - std::exp(-0.1f / 0.5f);
    ExpectNear(vcam->transform()->position(), {1 + 10 * closed, 3, -2}, 1e-4f, "damped step");
    const Vector3 toPoint = (Vector3(11, 3, 2) - vcam->transform()->position()).normalized();
    ExpectNear(vcam->transform()->forward(), toPoint, 1e-4f, "aims at the target without aim damping");
    // 100 updates are 10 s, or 20 times the damping time, which leaves far less of the gap than
    // the tolerance.
    for (int i = 0; i < 100; ++i) vcam->UpdateStages(0.1f);
    ExpectNear(vcam->transform()->position(), {11, 3, -2}, 1e-4f, "settles at the offset");

    vcam->followDamping = 0.0f;
    target->transform()->set_position({-5, 1, 0});
    vcam->UpdateStages(0.1f);
    ExpectNear(vcam->transform()->position(), {-5, 4, -4}, 1e-5f, "no damping follows rigidly");

    // re-enabling forgets the damping history
    vcam->followDamping = 10.0f;
    // With a damping of 10 one update would close only about 1 % of the gap, so reaching the full
    // offset below can only come from the snap. The target moves while the camera is disabled, so
    // the old position is out of date when it is enabled again.
    vcam->set_enabled(false);
    target->transform()->set_position({20, 0, 0});
    vcam->set_enabled(true);
    vcam->UpdateStages(0.1f);
    ExpectNear(vcam->transform()->position(), {20, 3, -4}, 1e-5f, "snap after enabling");

    // through a brain, the main camera shows the followed view
    MainCamera m = MakeMainCamera();
    engine.Step();
    ExpectNear(m.camera->transform()->position(), vcam->transform()->position(), 1e-5f, "camera shows the live view");
    EXPECT_FLOAT_EQ(m.camera->fieldOfView, vcam->fieldOfView);
}

// A camera filming a 100 x 100 walled area from behind and above, as the match cameras do.
TEST(VirtualCameraStages, AConfinedCameraStaysInsideAndKeepsItsTargetAndTheTopInThePicture) {
    Engine engine;
    GameObject* target = GameObject::Create("Target");
    // As a child of the target, Top moves with it, and its local y is the height of the stack
    // above the feet.
    GameObject* top = GameObject::Create("Top", target->transform());
    VirtualCamera* vcam = MakeVirtualCamera("Game", 10, {0, 0, 0});
    vcam->follow = target->transform();
    vcam->lookAt = target->transform();
    vcam->followOffset = {0, 10, -10};
    vcam->trackedObjectOffset = {0, 1, 0};
    vcam->confine = true;
    vcam->followArea = Rect(-42, -50, 84, 88);  // 8 inside the sides, 12 inside the far wall
    vcam->positionArea = Rect(-49, -49, 98, 98);
    MainCamera m = MakeMainCamera();
    m.camera->fieldOfView = vcam->fieldOfView;

    struct Case {
        const char* where;
        Vector3 feet;
        float stack;  // height of "Top" above the feet
        Vector3 expectedPosition;
        Vector3 offset{0, 10, -10};
    };
    // The followed point is clamped to x -42..42 and z -50..38, the offset is added, and the
    // camera is then clamped to -49..49 on both axes. By the far wall z = 49.5 becomes 38, and 38
    // - 10 = 28. By the near wall -49.5 lies within the first area, but -49.5 - 10 = -59.5 is
    // stopped at -49.
    const Case cases[] = {
        {"in the open: the offsets alone", {0, 0, 0}, 2, {0, 10, -10}},
        {"by the far wall: the followed point stops short of it", {0, 0, 49.5f}, 2, {0, 10, 28}},
        {"by the near wall: the camera stops at the wall", {0, 0, -49.5f}, 2, {0, 10, -49}},
        {"in a far corner", {49.5f, 0, 49.5f}, 2, {42, 10, 28}},
        {"in a near corner", {-49.5f, 0, -49.5f}, 2, {-42, 10, -49}},
        // the offset grows with the stack; without the tilt its top would leave the picture
        {"a tall stack: the aim tilts up to keep its top", {0, 0, 0}, 24, {0, 30, -30}, {0, 30, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        target->transform()->set_position(c.feet);
        top->transform()->set_localPosition({0, c.stack, 0});
        vcam->keepInFrame = top->transform();
        vcam->followOffset = c.offset;
        // The target jumps between cases, and the expected place has to be reached in this one
        // update. The brain is updated after the virtual camera so that the main camera shows the
        // new view.
        vcam->UpdateStages(-1.0f);
        m.brain->UpdateNow(0.0f);
        ExpectNear(vcam->view().position, c.expectedPosition, 1e-4f, "camera position");
        ExpectNear(m.camera->transform()->position(), c.expectedPosition, 1e-4f, "the main camera shows it");
        // This view leaves out both clamps. By the far wall it stands at z = 49.5 - 10 = 39.5
        // while the camera itself is at 28.
        ExpectNear(m.brain->unadjustedView().position, c.feet + c.offset, 1e-4f,
                   "the plain framing is kept beside it");
        for (Vector3 point : {c.feet, top->transform()->position()}) {
            // A positive z means the point is in front of the camera. It is checked along with x
            // and y because a point behind the camera can also project inside the screen's bounds.
            const Vector3 p = m.camera->WorldToScreenPoint(point);
            EXPECT_GT(p.z, 0.0f);
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, static_cast<float>(m.camera->pixelWidth()));
            EXPECT_GE(p.y, 0.0f) << "at (" << point.x << ", " << point.y << ", " << point.z << ")";
            EXPECT_LE(p.y, static_cast<float>(m.camera->pixelHeight()))
                << "at (" << point.x << ", " << point.y << ", " << point.z << ")";
        }
    }
}

TEST(CameraRigLoading, ScenesSetTargetsOffsetsAndBlendsAndBadValuesAreNamed) {
    Engine engine;
    Json nodes = Json::parse(R"([
      {"name": "Hero"},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
        {"type": "CameraBrain", "defaultBlend": {"style": 2, "time": 0.5},
         "blendOverrides": [{"from": "*", "to": "Cam", "blend": {"style": 0, "time": 0}}]}]},
      {"name": "Cam", "components": [{"type": "VirtualCamera", "priority": 3, "follow": "Hero", "lookAt": "Hero",
        "followOffset": [0, 10, -10], "followDamping": 0.2, "trackedObjectOffset": [0, 1, 0],
        "aimDamping": 0, "fieldOfView": 50}]}])");
    // The roots come back in the order of the JSON array, which the indexes below depend on: Hero,
    // Main Camera, Cam.
    auto roots = SceneLoader::Build(nodes, "scene.json", nullptr, true);
    auto* brain = roots[1]->GetComponent<CameraBrain>();
    auto* vcam = roots[2]->GetComponent<VirtualCamera>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(vcam, nullptr);
    // Styles are stored as numbers: the 2 in the JSON reads as Linear, and the 0 in the override
    // as Cut.
    EXPECT_EQ(brain->defaultBlend.style, CameraBlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.5f);
    ASSERT_EQ(brain->blendOverrides.size(), 1u);
    // No camera called Other exists. BlendFor works on names alone, and the "*" entry accepts any
    // outgoing one.
    EXPECT_EQ(brain->BlendFor("Other", "Cam").style, CameraBlendStyle::Cut);
    EXPECT_EQ(vcam->priority, 3);
    // The scene gives targets by name, and they have to end up as the transform of the very object
    // built from it.
    EXPECT_EQ(vcam->follow.get(), roots[0]->transform());
    EXPECT_EQ(vcam->lookAt.get(), roots[0]->transform());
    ExpectNear(vcam->followOffset, {0, 10, -10}, 0, "followOffset");
    ExpectNear(vcam->trackedObjectOffset, {0, 1, 0}, 0, "trackedObjectOffset");
    EXPECT_FLOAT_EQ(vcam->fieldOfView, 50.0f);

    struct Case {
        const char* component;
        const char* expected;
    };
    // One case per kind of mistake: a negative damping, a zero field of view, a target that is not
    // in the scene, an unknown style number and a negative time inside a list. For the last one
    // the message has to carry the index as well, as in blendOverrides[0].
    const Case cases[] = {
        {R"({"type": "VirtualCamera", "followDamping": -1})", "VirtualCamera.followDamping"},
        {R"({"type": "VirtualCamera", "fieldOfView": 0})", "VirtualCamera.fieldOfView"},
        {R"({"type": "VirtualCamera", "follow": "Nobody"})", "Nobody"},
        {R"({"type": "CameraBrain", "defaultBlend": {"style": 7}})", "defaultBlend.style"},
        {R"({"type": "CameraBrain", "blendOverrides": [{"blend": {"time": -2}}]})", "blendOverrides[0].blend.time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        enginetest::ExpectComponentLoadError(c.component, "x.json", {"x.json", c.expected});
    }
}

}  // namespace
}  // namespace engine
