/*
 * Builds a cylinder-like collider out of child objects once, in Awake. Each part starts under this
 * object, so that Center and the rotation are read in its frame, and is then moved to its final
 * parent with the world pose kept. Handles to the parts stay in a list that the optional outline
 * drawer reads in later frames.
 */
#include "behaviours/CylinderCollider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace arena {

using namespace engine;

// The drawer captures this and outlives the disabling at the end of Awake, so the destructor is
// where it is removed.
CylinderCollider::~CylinderCollider() {
    if (drawerId_) DebugLines::RemoveDrawer(drawerId_);
}

GameObject* CylinderCollider::NewPart(const std::string& name) {
    GameObject* part = GameObject::Create(name, transform());
    part->set_tag(_tag);
    part->set_layer(gameObject()->layer());
    part->transform()->set_localPosition(Center);
    built_.emplace_back(part);
    return part;
}

void CylinderCollider::Awake() {
    _tag = gameObject()->tag();
    Transform* parent = colliderParent ? colliderParent.get() : transform();
    if (boxCount >= 1) {
        // Radius 0.5, height 1, 5 boxes and widthScale 1 give boxes 0.2 wide, 1 high and 1 deep,
        // each spanning the full diameter in z.
        const Vector3 size(widthScale * 2.0f * radius / static_cast<float>(boxCount), height, 2.0f * radius);
        for (int i = 0; i < boxCount; ++i) {
            GameObject* part = NewPart("Cylinder_Box");
            // Five boxes stand at 0, 72, 144, 216 and 288 degrees.
            part->transform()->set_localRotation(Quaternion::Euler(0.0f, static_cast<float>(i) * (360.0f / boxCount), 0.0f));
            auto* box = part->AddComponent<BoxCollider>();
            box->set_size(size);
            box->set_isTrigger(isTrigger);
            box->set_material(material);
            // Reparenting comes after the local pose is set; done earlier, the rotation would be
            // taken relative to the other parent.
            part->transform()->SetParent(parent, true);
        }
    }
    // The part itself sits at Center and only the sphere's centre is shifted, by +0.5 or -0.5 in y
    // for a height of 1.
    const auto cap = [&](const char* name, float side) {
        GameObject* part = NewPart(name);
        auto* sphere = part->AddComponent<SphereCollider>();
        sphere->set_radius(radius);
        sphere->set_center(Vector3(0.0f, side * 0.5f * height, 0.0f));
        sphere->set_isTrigger(isTrigger);
        sphere->set_material(material);
        part->transform()->SetParent(parent, true);
    };
    if (capTop) cap("Cylinder_Cap_Top", 1.0f);
    if (capBottom) cap("Cylinder_Cap_Bottom", -1.0f);
    if (alwaysDrawGizmo)
        drawerId_ = DebugLines::AddDrawer([this](std::vector<DebugLine>& lines) { AppendOutlines(lines); });
    // All the work is done by now; the colliders live on other objects and do not depend on this
    // component being enabled.
    set_enabled(false);
}

void CylinderCollider::AppendOutlines(std::vector<DebugLine>& lines) const {
    const Color color = Color::green();
    for (const auto& handle : built_) {
        const GameObject* part = handle.get();
        // A part that no longer exists is skipped, and the rest are still outlined.
        if (!part) continue;
        const Transform* t = part->transform();
        if (const auto* box = part->GetComponent<BoxCollider>()) {
            const Vector3 h = box->size() * 0.5f;
            Vector3 c[8];
            // Bits 0, 1 and 2 of k choose the sign of x, y and z: k = 5 is (+x, -y, +z).
            for (int k = 0; k < 8; ++k)
                c[k] = t->TransformPoint(Vector3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z));
            // the twelve edges join corners that differ in one bit
            for (int a = 0; a < 8; ++a)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(a & bit)) lines.push_back({c[a], c[a | bit], color});
        } else if (const auto* sphere = part->GetComponent<SphereCollider>()) {
            // A sphere is shown as one horizontal circle of 16 chords around its centre, its
            // radius scaled by the x scale alone.
            constexpr int kSegments = 16;
            const Vector3 centre = t->TransformPoint(sphere->center());
            const float r = sphere->radius() * t->lossyScale().x;
            for (int i = 0; i < kSegments; ++i) {
                const float a0 = Mathf::PI * 2.0f * static_cast<float>(i) / kSegments;
                const float a1 = Mathf::PI * 2.0f * static_cast<float>(i + 1) / kSegments;
                lines.push_back({centre + Vector3(std::cos(a0), 0.0f, std::sin(a0)) * r,
                                 centre + Vector3(std::cos(a1), 0.0f, std::sin(a1)) * r, color});
            }
        }
    }
}

}  // namespace arena
