/*
 * Checks how a pointer press travels from a scripted input source to the mouse callbacks of the
 * object under it. Each object carries a PointerLog that appends to one shared list, so a test can
 * compare both which callbacks came and in what order. Presses are scheduled by frame number for
 * frames still to come, and the engine is then stepped through them. The cases cover release over
 * another object, interface elements in front, a missing camera, and 2D and 3D colliders competing
 * for one ray.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

/// Writes each pointer callback it gets as "<object>:<callback>".
class PointerLog : public Behaviour {
public:
    // Must be set right after the component is added, because the callbacks use it without a
    // check.
    std::vector<std::string>* log = nullptr;
    void OnMouseDown() override { log->push_back(gameObject()->name() + ":down"); }
    void OnMouseUp() override { log->push_back(gameObject()->name() + ":up"); }
    void OnMouseUpAsButton() override { log->push_back(gameObject()->name() + ":click"); }
};

/// A camera at the origin looking along +z at two boxes: "Left" under the left half of the
/// screen's middle row and "Right" under the right half, and a scripted pointer.
struct ColliderRig {
    Engine engine;
    ScriptedPointer* pointer = nullptr;
    std::vector<std::string> log;

    ColliderRig() {
        // The input system takes ownership of the source. The rig keeps only a plain pointer so
        // that it can add events to the script later.
        pointer = static_cast<ScriptedPointer*>(
            InputSystem::Get().SetSource(std::make_unique<ScriptedPointer>()));
        GameObject* camera = GameObject::Create("Camera");
        camera->set_tag("MainCamera");
        camera->AddComponent<Camera>();
        Box("Left", Vector3(-3, 0, 10));
        Box("Right", Vector3(3, 0, 10));
        engine.Step();  // the boxes are in the physics world from the first step
    }
    void Box(const std::string& name, Vector3 position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(position);
        go->AddComponent<BoxCollider>()->set_size(Vector3(2, 2, 2));
        go->AddComponent<PointerLog>()->log = &log;
    }
    /// Screen point over the box of that name (the screen is 1280x720).
    static Vector2 Over(const std::string& name) {
        return name == "Left"    ? Vector2(440, 360)
               : name == "Right" ? Vector2(840, 360)
                                 : Vector2(640, 700);
    }
    // Schedules the press for the next frame, the move for the one after and the release for the
    // third, then runs exactly those three frames. The move comes a frame before the release, so
    // the pointer is already over the new place when the button goes up. Events must be scheduled
    // before the step, as the script is keyed by frame number.
    void PressAndRelease(const std::string& pressOver, const std::string& releaseOver) {
        const Vector2 a = Over(pressOver), b = Over(releaseOver);
        const uint64_t next = Time::frameCount() + 1;
        pointer->Down(next, a.x, a.y).Move(next + 1, b.x, b.y).Up(next + 2, b.x, b.y);
        engine.Step(3);
    }
};

TEST(ColliderPointer, PressAndReleaseReachTheBehavioursOfTheColliderUnderThePointer) {
    struct Case {
        const char* press;
        const char* release;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Left", "Left", {"Left:down", "Left:up", "Left:click"}},
        {"Left", "Right", {"Left:down", "Left:up"}},  // released over another object: no click
        {"Right", "Sky", {"Right:down", "Right:up"}},
        {"Sky", "Left", {}},  // a press over nothing starts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " -> " + c.release);
        // A new rig for each case starts with an empty log and no press in progress.
        ColliderRig rig;
        rig.PressAndRelease(c.press, c.release);
        EXPECT_EQ(rig.log, c.expected);
    }
}

TEST(ColliderPointer, AnInterfaceElementOverTheObjectTakesThePress) {
    ColliderRig rig;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<RectTransform>()->sizeDelta = Vector2(200, 200);
    // The panel is centred on the very point that Over gives for the left box, so pointer and box
    // still line up behind it.
    panel->transform()->set_position(Vector3(440, 360, 0));
    panel->AddComponent<Image>();
    rig.PressAndRelease("Left", "Left");
    EXPECT_TRUE(rig.log.empty()) << "the press landed on the panel";

    // pressed on the object, released over the panel: the press ends without a click
    panel->transform()->set_position(Vector3(840, 360, 0));
    // The panel is 200 wide and now stands at x 840, so it no longer covers the press at x 440 but
    // does cover the release.
    rig.PressAndRelease("Left", "Right");
    EXPECT_EQ(rig.log, (std::vector<std::string>{"Left:down", "Left:up"}));
}

TEST(ColliderPointer, NoCameraMeansNoObjectIsPressed) {
    ColliderRig rig;
    // Destroyed at once and not at the end of a frame, so there is no main camera left by the time
    // the press is played.
    Object::DestroyImmediate(Camera::main()->gameObject());
    rig.PressAndRelease("Left", "Left");
    EXPECT_TRUE(rig.log.empty());
    EXPECT_EQ(ColliderPointer::Get().ObjectUnder(ColliderRig::Over("Left")), nullptr);
}

// With the camera 10 units in front of the plane z = 0, the pointer's ray must be followed to that
// plane to find a flat collider. Flat and 3D colliders are then ranked together by distance along
// the ray.
TEST(ColliderPointer, TwoDimensionalCollidersAreMetWhereTheRayCrossesTheirPlane) {
    Engine engine;
    auto* pointer = static_cast<ScriptedPointer*>(
        InputSystem::Get().SetSource(std::make_unique<ScriptedPointer>()));
    std::vector<std::string> log;
    GameObject* camera = GameObject::Create("Camera");
    camera->set_tag("MainCamera");
    camera->transform()->set_position(Vector3(0, 0, -10));
    camera->AddComponent<Camera>();
    auto flat = [&](const std::string& name, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(Vector3(x, 0, 0));
        go->AddComponent<BoxCollider2D>()->set_size(Vector2(2, 2));
        go->AddComponent<PointerLog>()->log = &log;
    };
    flat("Flat", 3);
    flat("Covered", -3);
    GameObject* front = GameObject::Create("Front");  // a 3D box between the camera and "Covered"
    // Halfway from the camera at (0, 0, -10) to the centre of Covered at (-3, 0, 0) lies (-1.5, 0,
    // -5).
    front->transform()->set_position(Vector3(-1.5f, 0, -5));  // on the ray to "Covered"
    front->AddComponent<BoxCollider>()->set_size(Vector3(2, 2, 2));
    front->AddComponent<PointerLog>()->log = &log;
    // One step brings the colliders into their physics worlds, which the direct queries below rely
    // on.
    engine.Step();
    EXPECT_EQ(ColliderPointer::Get().ObjectUnder(Vector2(640 + 147, 360))->name(), "Flat");
    EXPECT_EQ(ColliderPointer::Get().ObjectUnder(Vector2(640 - 147, 360))->name(), "Front")
        << "the nearer one";
    const uint64_t next = Time::frameCount() + 1;
    // 787 is the 640 + 147 already shown to meet Flat. Press and release share the point, so no
    // move is needed and two frames are enough.
    pointer->Down(next, 787, 360).Up(next + 1, 787, 360);
    engine.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Flat:down", "Flat:up", "Flat:click"}));
}

}  // namespace
}  // namespace engine
