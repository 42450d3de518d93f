#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"

namespace engine {

/// Tells scene objects about the primary pointer: once per frame, in the input phase after the
/// interface's routing (kHookOrder), a press casts a ray from the main camera through the
/// pointer and calls OnMouseDown on the behaviours of the object whose collider it meets first:
/// a 3D collider the ray hits, or a 2D collider containing the point where the ray crosses the
/// 2D world's plane (z = 0), whichever is nearer (the collider's own object; layer "Ignore
/// Raycast" is skipped, 3D triggers count as the physics settings say, 2D triggers always). The
/// release calls OnMouseUp on that object and, when the ray at the release hits the same collider,
/// OnMouseUpAsButton. A press made while an interface element is under the pointer reaches no
/// object, and a release over one is no click (OnMouseUp only), so a window's button never clicks
/// the scene behind it. Rays are cast only in frames of a press or release, from input state alone,
/// so a scripted pointer repeats exactly.
///
/// The camera and the interface test are seams set by the engine (SetRaySource,
/// SetInterfaceTest); with no ray source, or no main camera, presses reach nothing.
class ColliderPointer {
public:
    static constexpr int kHookOrder = 120;

    /// The ray through a screen point (pixels, origin bottom left), or none without a camera.
    using RaySource = std::function<std::optional<Ray>(Vector2 screen)>;
    /// Whether an interface element is under the screen point.
    using InterfaceTest = std::function<bool(Vector2 screen)>;

    ColliderPointer();
    static ColliderPointer& Get();

    void SetRaySource(RaySource source) { ray_ = std::move(source); }
    void SetInterfaceTest(InterfaceTest test) { overInterface_ = std::move(test); }

    /// The object whose collider the pointer is held on, or null.
    GameObject* pressedObject() const { return pressed_.get(); }
    /// The object whose collider is first under the screen point, or null.
    GameObject* ObjectUnder(Vector2 screen) const;

    /// Runs one frame's routing; the hook calls it.
    void Update();

private:
    template <class Call>
    void Tell(const char* step, GameObject* object, Call call);

    RaySource ray_;
    InterfaceTest overInterface_;
    Handle<GameObject> pressed_;
    Handle<Component> pressedCollider_;
    std::vector<Handle<Behaviour>> scratch_;
};

}  // namespace engine
