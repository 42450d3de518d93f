/*
 * Checks the manager that chooses between the main-menu, game, observer and win cameras and makes
 * the match cameras follow a character. A request gives one camera priority 1 and the others 0,
 * and the brain on the main camera then shows it on its next step; a request made before any
 * camera is live is remembered. The followed character's power sets how far the cameras stand off,
 * through a subscription that must move with the target. The last test repeats the set-up with the
 * shipped scene and a reload.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "core/SingletonBehaviour.h"
#include "engine/camera_rig/CameraBrain.h"
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/Character.h"
#include "game/GameComponents.h"
#include "game/SampleSceneCameraManager.h"
#include "game/ArenaRig.h"

using namespace arena;
using engine::Vector3;
using engine::VirtualCamera;

namespace {

/// The shipped match cameras in an arena scene named "SampleScene", with the manager on its own
/// object (the registry's object in the game).
class MatchCameras : public ::testing::Test {
protected:
    // The cameras are placed before the manager is added, so they exist by the time it looks for
    // them. Tests step the engine once before they rely on the manager being initialised.
    MatchCameras() : rig(1, "SampleScene") {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Cameras/MatchCameras");
        engine::Instantiate(*prefab);
        manager = engine::GameObject::Create("Managers")->AddComponent<SampleSceneCameraManager>();
    }

    // Gives null when the scene has no such object.
    static VirtualCamera* Cam(const std::string& name) {
        engine::Transform* t = GameObjectUtils::FindDescendentTransformByPathOnRootTransform(name);
        return t ? t->GetComponent<VirtualCamera>() : nullptr;
    }
    // The order is main menu, game, observer, win, which is how the expected lists below must be
    // read. The four cameras have to exist.
    static std::vector<int> Priorities() {
        std::vector<int> out;
        for (const std::string* name :
             {&SampleSceneCameraManager::MAIN_MENU_CAMERA, &SampleSceneCameraManager::GAME_CAMERA,
              &SampleSceneCameraManager::OBSERVER_CAMERA, &SampleSceneCameraManager::WIN_CAMERA})
            out.push_back(Cam(*name)->priority);
        return out;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }

    testsupport::ArenaRig rig;
    SampleSceneCameraManager* manager = nullptr;
};

TEST_F(MatchCameras, TheRequestedCameraGoesLiveWithPriorityOneAndTheOthersZero) {
    rig.engine().Step();
    ASSERT_TRUE(manager->inited());
    ASSERT_NE(manager->brain(), nullptr) << "Init takes the brain from the main camera";
    EXPECT_EQ(manager->brain()->liveCamera(), Cam(SampleSceneCameraManager::MAIN_MENU_CAMERA))
        << "the scene starts on the main-menu camera";
    EXPECT_FALSE(manager->currentCameraName().has_value());
    EXPECT_EQ(Priorities(), (std::vector<int>{1, 0, 0, 0})) << "no request yet: the scene's priorities stand";

    struct Case {
        std::function<void(SampleSceneCameraManager&)> request;
        const std::string* camera;
        std::vector<int> priorities;
    };
    // Each request starts from the previous one's camera, so the cases also check that the old
    // camera drops back to 0.
    const Case cases[] = {
        {[](SampleSceneCameraManager& m) { m.ActivateGameCamera(); }, &SampleSceneCameraManager::GAME_CAMERA, {0, 1, 0, 0}},
        {[](SampleSceneCameraManager& m) { m.ActivateObserverCamera(); }, &SampleSceneCameraManager::OBSERVER_CAMERA, {0, 0, 1, 0}},
        {[](SampleSceneCameraManager& m) { m.ActivateWinCamera(); }, &SampleSceneCameraManager::WIN_CAMERA, {0, 0, 0, 1}},
        {[](SampleSceneCameraManager& m) { m.ActivateMainMenuCamera(); }, &SampleSceneCameraManager::MAIN_MENU_CAMERA, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.camera);
        c.request(*manager);
        // Priorities change within the request itself, but the live camera follows only after the
        // step below.
        EXPECT_EQ(Priorities(), c.priorities);
        rig.engine().Step();
        EXPECT_EQ(manager->brain()->liveCamera(), Cam(*c.camera));
        EXPECT_EQ(manager->currentCameraName(), *c.camera);
    }
}

TEST_F(MatchCameras, ARequestBeforeAnyLiveCameraWaitsAndTheLastOneDecides) {
    engine::CameraBrain* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
    // Without an enabled brain no camera goes live, which holds the requests back.
    brain->set_enabled(false);  // the rig shows nothing yet
    rig.engine().Step();
    ASSERT_TRUE(manager->inited());
    manager->ActivateMainMenuCamera();
    // Replaces the request before it, as only the latest one is remembered.
    manager->ActivateWinCamera();
    EXPECT_EQ(Priorities(), (std::vector<int>{1, 0, 0, 0})) << "no priority changes before a camera is live";

    brain->set_enabled(true);
    rig.engine().Step();  // the main-menu camera goes live first; the remembered request follows
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 0, 1}));
    rig.engine().Step();
    // It takes a second step: the first made the main-menu camera live and let the remembered
    // request set the priorities, and this one acts on them.
    EXPECT_EQ(brain->liveCamera(), Cam(SampleSceneCameraManager::WIN_CAMERA));
}

TEST_F(MatchCameras, TheMatchCamerasFollowTheTargetBackAndUpByItsPower) {
    Character* user = rig.AddCharacter("You", {0, 0, 0}, 0, false);
    Character* bot = rig.AddCharacter("Bot", {8, 0, 8}, 0);
    // listeners the character templates bring with them (the match sounds)
    const size_t userOwn = user->PowerChanged.SubscriberCount();
    // Subscriptions are counted relative to these starting values, so sounds added to or removed
    // from the templates do not upset the checks.
    const size_t botOwn = bot->PowerChanged.SubscriberCount();
    rig.engine().Step(20);
    VirtualCamera* game = Cam(SampleSceneCameraManager::GAME_CAMERA);
    VirtualCamera* observer = Cam(SampleSceneCameraManager::OBSERVER_CAMERA);
    VirtualCamera* win = Cam(SampleSceneCameraManager::WIN_CAMERA);
    // Copied before a target is set, since fitting the camera changes the y of both offsets.
    const Vector3 winOffset = win->followOffset, winAim = win->trackedObjectOffset;

    manager->set_CameraTarget(user->gameObject());
    EXPECT_EQ(manager->CameraTarget(), user->gameObject());
    for (VirtualCamera* cam : {game, observer, win}) {
        EXPECT_EQ(cam->follow.get(), user->transform());
        EXPECT_EQ(cam->lookAt.get(), user->transform());
    }
    // The win camera's follow height is 4 plus the power and its aim height 1 plus the power, so 4
    // and 1 here and 9 and 6 once the user holds five parts.
    EXPECT_FLOAT_EQ(win->followOffset.y, 4.0f) << "the win camera is fitted at once";
    EXPECT_FLOAT_EQ(win->trackedObjectOffset.y, 1.0f);
    EXPECT_FLOAT_EQ(win->followOffset.z, winOffset.z) << "its other axes stay as the scene set them";
    EXPECT_FLOAT_EQ(win->trackedObjectOffset.x, winAim.x);
    manager->set_CameraTarget(user->gameObject());
    EXPECT_EQ(user->PowerChanged.SubscriberCount(), userOwn + 1) << "the same target twice subscribes once";
    // The game and observer cameras are tweened to their offsets, unlike the win camera, so the
    // steps let the tweens finish.
    rig.engine().Step(40);
    ExpectNear(game->followOffset, {0, 10, -10}, "power 0 on the game camera");
    ExpectNear(observer->followOffset, {0, 10, -10}, "power 0 on the observer camera");
    // The earlier tweens are over by now, so any tween found here would have been started by this
    // repeated call.
    manager->set_CameraTarget(user->gameObject());
    EXPECT_FALSE(engine::Tweens::IsTweening(game)) << "nor starts the tweens again";

    rig.GiveParts(user, 5);
    rig.engine().Step(40);
    ASSERT_EQ(user->Power(), 5);
    // Both distances are 10 plus the power: 15 up and 15 back at power 5.
    ExpectNear(game->followOffset, {0, 15, -15}, "power 5 on the game camera");
    ExpectNear(observer->followOffset, {0, 15, -15}, "power 5 on the observer camera");
    EXPECT_FLOAT_EQ(win->followOffset.y, 9.0f);
    EXPECT_FLOAT_EQ(win->trackedObjectOffset.y, 6.0f);

    // the live game camera brings the main camera behind and above the user
    manager->ActivateGameCamera();
    // Gives the main camera time to move from the menu view to the game view before its position
    // is compared.
    rig.engine().Step(180);
    const Vector3 expected = user->transform()->position() + Vector3(0, 15, -15);
    ExpectNear(engine::Camera::main()->transform()->position(), expected, "the main camera shows the game view");

    // a new target takes over; the old one no longer moves the cameras
    manager->set_CameraTarget(bot->gameObject());
    // The old target is unsubscribed as the new one is subscribed; otherwise a change in the
    // user's power would still move cameras that follow the bot.
    EXPECT_EQ(user->PowerChanged.SubscriberCount(), userOwn);
    EXPECT_EQ(bot->PowerChanged.SubscriberCount(), botOwn + 1);
    EXPECT_EQ(game->follow.get(), bot->transform());
    // The bot has no parts, so the height falls back from 9 to 4 at once.
    EXPECT_FLOAT_EQ(win->followOffset.y, 4.0f);

    // a destroyed target counts as none, and a later target is subscribed afresh
    engine::Object::DestroyImmediate(bot->gameObject());
    // Read before the target is cleared, to show that the manager does not hand out a destroyed
    // object.
    EXPECT_EQ(manager->CameraTarget(), nullptr);
    manager->set_CameraTarget(nullptr);
    manager->set_CameraTarget(user->gameObject());
    EXPECT_EQ(user->PowerChanged.SubscriberCount(), userOwn + 1);
    EXPECT_EQ(game->follow.get(), user->transform());
    // The user still holds five parts, so the height is fitted from the current power without
    // waiting for a change event.
    EXPECT_FLOAT_EQ(win->followOffset.y, 9.0f);
}

}  // namespace

// The shipped scene: the registry's game list adds the manager, whose Init finds the brain.
TEST(SampleSceneCameras, TheRegistryAddsTheManagerAndItTakesTheSceneBrain) {
    engine::Engine engine;
    RegisterGameComponents();
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    engine.Step(2);
    GameManager* gm = SingletonBehaviour<GameManager>::instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->HasManager<SampleSceneCameraManager>());
    auto* manager = gm->GetManager<SampleSceneCameraManager>();
    EXPECT_TRUE(manager->inited());
    ASSERT_NE(manager->brain(), nullptr);
    // The brain must sit on the main camera's own object, not merely be some brain in the scene.
    EXPECT_EQ(manager->brain()->gameObject(), engine::Camera::main()->gameObject());
    manager->ActivateGameCamera();
    engine.Step();
    EXPECT_EQ(manager->brain()->liveCamera()->name(), SampleSceneCameraManager::GAME_CAMERA);

    // a reload releases the old brain and takes the new scene's one
    ASSERT_TRUE(engine.scenes().LoadNow("SampleScene"));
    // The manager pointer taken before the reload is used again below, so the manager has to
    // survive the scene change while its brain does not.
    engine.Step();
    ASSERT_NE(manager->brain(), nullptr);
    EXPECT_EQ(manager->brain()->gameObject(), engine::Camera::main()->gameObject());
    // Exactly one subscription shows that the manager listens to the new brain and did not attach
    // itself twice.
    EXPECT_EQ(manager->brain()->cameraActivated.SubscriberCount(), 1u);
}
