// The match camera by the arena's walls, in the real scene: the arena fills the picture and the
// user stays in it.

#include <gtest/gtest.h>

#include <string>

#include "MatchRig.h"
#include "core/GameManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/Character.h"
#include "game/GameStaticDataContainer.h"

namespace testsupport {
namespace {

using engine::Vector3;

TEST(ArenaCamera, ByEveryWallTheCameraStaysInsideAndTheArenaFillsThePicture) {
    MatchRig rig(4);
    rig.StartMatch();
    const auto size = arena::GameManager::instance()->GetManager<arena::GameStaticDataContainer>()->GameParams.LevelSize;
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const float h = static_cast<float>(engine::Screen::height());
    const float w = static_cast<float>(engine::Screen::width());
    struct Case {
        const char* where;
        Vector3 spot;
    };
    const Case cases[] = {
        {"by the far wall", {0, 0, hz - 1.0f}},
        {"by the near wall", {0, 0, -hz + 1.0f}},
        {"in a far corner", {hx - 1.0f, 0, hz - 1.0f}},
        {"in a near corner", {-hx + 1.0f, 0, -hz + 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        arena::Character* user = rig.user();
        ASSERT_NE(user, nullptr);
        user->transform()->set_position(c.spot);
        rig.engine().Step(120);  // the damping settles; the user may walk on a little
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const Vector3 eye = camera->transform()->position();
        EXPECT_TRUE(eye.x > -hx && eye.x < hx && eye.z > -hz && eye.z < hz)
            << "the camera films from outside, at (" << eye.x << ", " << eye.z << ")";
        const Vector3 feet = camera->WorldToScreenPoint(user->transform()->position());
        EXPECT_TRUE(feet.z > 0 && feet.x > 0 && feet.x < w && feet.y > 0 && feet.y < h)
            << "the user is out of the picture at (" << feet.x << ", " << feet.y << ")";
        // the far wall's top, straight ahead: what lies beyond it (the backdrop) is the part of
        // the picture above it
        const Vector3 wall = camera->WorldToScreenPoint(Vector3(eye.x, 0.5f, hz));
        EXPECT_GT(wall.y, 0.7f * h) << "the wall and what is beyond it fill the upper "
                                    << (1.0f - wall.y / h) * 100.0f << " % of the picture";
    }
}

}  // namespace
}  // namespace testsupport
