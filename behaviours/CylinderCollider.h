#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/physics/FieldRule.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/DebugLines.h"

namespace arena {

/// Approximates an upright cylinder with boxes (the physics has no cylinder shape). When
/// created it remembers its object's tag, builds the colliders and then disables itself:
///
/// - `boxCount` objects named "Cylinder_Box", each with a BoxCollider of size
///   (`widthScale` × 2 × `radius` / `boxCount`, `height`, 2 × `radius`), made a child of this
///   object at local position `Center` and local rotation i × 360 / `boxCount` degrees about y,
///   then moved under `colliderParent` (this object when none is set) keeping the world pose;
/// - with `capTop` / `capBottom` an object "Cylinder_Cap_Top" / "Cylinder_Cap_Bottom" placed the
///   same way, with a SphereCollider of `radius` centred `height` / 2 above / below `Center`.
///
/// Every collider gets `isTrigger` and `material`, every new object the tag and this object's
/// layer. Under a Rigidbody they join its compound body. `boxCount` is at least 1 (a load error
/// in files; built from code with less, no boxes are made). With `alwaysDrawGizmo` the built
/// colliders are outlined in the debug lines for as long as this component exists.
class CylinderCollider : public engine::Behaviour {
public:
    ~CylinderCollider() override;
    const char* TypeName() const override { return "CylinderCollider"; }

    float radius = 0.5f;
    float height = 1.0f;
    engine::Vector3 Center{0.0f, 0.0f, 0.0f};
    int boxCount = 5;
    float widthScale = 1.0f;
    bool capTop = false;
    bool capBottom = false;
    bool alwaysDrawGizmo = false;
    bool isTrigger = false;
    std::shared_ptr<engine::PhysicMaterial> material;
    engine::Handle<engine::Transform> colliderParent;
    std::string _tag;

    /// The objects built when the component was created, boxes first, then the caps.
    const std::vector<engine::Handle<engine::GameObject>>& built() const { return built_; }

    template <class V>
    void Reflect(V& v) {
        v("radius", radius);
        v("height", height);
        v("Center", Center);
        v("boxCount", boxCount);
        v("widthScale", widthScale);
        v("capTop", capTop);
        v("capBottom", capBottom);
        v("alwaysDrawGizmo", alwaysDrawGizmo);
        v("isTrigger", isTrigger);
        v("material", material);
        v("colliderParent", colliderParent);
        v("_tag", _tag);
        engine::FieldRule::Require(v, boxCount >= 1, "boxCount", "boxCount must be at least 1");
        engine::FieldRule::Require(v, radius >= 0.0f, "radius", "radius must not be negative");
        engine::FieldRule::Require(v, height >= 0.0f, "height", "height must not be negative");
    }

protected:
    void Awake() override;

private:
    /// A new object under this one at `Center`, with the tag and the layer, kept in built_.
    engine::GameObject* NewPart(const std::string& name);
    void AppendOutlines(std::vector<engine::DebugLine>& lines) const;

    std::vector<engine::Handle<engine::GameObject>> built_;
    int drawerId_ = 0;
};

}  // namespace arena
