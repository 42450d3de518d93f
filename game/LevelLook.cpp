/*
 * Dresses a level's scenery, bots and loose parts from one palette as each of them wakes. The
 * palette publishes itself through a single shared handle, which the bots and parts read in their
 * own Awake, so the scenery has to wake before them or they keep the template's look. Bad shape
 * names and empty palette entries are refused while the palette is being read, which is why the
 * code that applies a draw does not test for them.
 */
#include "game/LevelLook.h"

#include <algorithm>

#include "core/GameObjectUtils.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Random.h"
#include "engine/reflect/SerializationError.h"
#include "engine/render/PrimitiveRenderer.h"

namespace arena {

using namespace engine;

namespace {

// Holds a handle, not a raw pointer, so a destroyed palette reads as null; a newer palette
// overwrites the older one.
Handle<LevelLook>& CurrentLook() {
    static Handle<LevelLook> current;
    return current;
}

struct Shape {
    const char* name;
    PrimitiveType mesh;
    Vector3 scale;
    Vector3 euler;
};

// each about 0.9 high, so a stack with one unit per part shows a small gap between parts; the
// cylinder mesh is two units tall, hence its half height
const Shape kShapes[] = {
    {"Cube", PrimitiveType::Cube, Vector3(0.9f, 0.9f, 0.9f), Vector3(0, 0, 0)},
    {"Drum", PrimitiveType::Cylinder, Vector3(1.0f, 0.45f, 1.0f), Vector3(0, 0, 0)},
    {"Slab", PrimitiveType::Cube, Vector3(1.15f, 0.6f, 1.15f), Vector3(0, 0, 0)},
    {"Gem", PrimitiveType::Cube, Vector3(0.64f, 0.64f, 0.64f), Vector3(0, 45, 45)},
};

// The match is exact, case included: "cube" finds nothing. The result points into the static table
// and stays valid.
const Shape* FindShape(const std::string& name) {
    for (const Shape& s : kShapes)
        if (name == s.name) return &s;
    return nullptr;
}

// The result points into the caller's list, so it holds only while that list is unchanged. An
// empty list returns before the generator is touched: emptying a palette list therefore shifts the
// later draws of a seed.
template <class T>
const T* Draw(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

const std::vector<std::string>& LevelLook::ShapeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Shape& s : kShapes) n.push_back(s.name);
        return n;
    }();
    return names;
}

const LevelLook* LevelLook::Current() { return CurrentLook().get(); }

void LevelLook::Awake() {
    // Published before the search for the horizon, so scenery without one still serves its palette
    // to bots and parts.
    CurrentLook() = Handle<LevelLook>(this);
    Transform* horizon = GameObjectUtils::FindDescendentTransform(transform(), "Horizon");
    if (!horizon) return;
    for (Renderer* r : horizon->gameObject()->GetComponentsInChildren<Renderer>(true)) {
        // Anything below the horizon not named exactly "Ground" is painted as hills.
        const auto& paint = r->gameObject()->name() == "Ground" ? horizonGround : horizonHills;
        if (paint) r->material = paint;
    }
}

void LevelLook::Validate(const ReadContext& ctx, const std::string& path) const {
    for (size_t i = 0; i < partShapes.size(); ++i) {
        if (FindShape(partShapes[i])) continue;
        std::string known;
        for (const std::string& n : ShapeNames()) known += (known.empty() ? "" : ", ") + n;
        throw SerializationError(ctx.Describe(path + ".partShapes[" + std::to_string(i) + "]",
                                              "unknown shape '" + partShapes[i] + "' (expected " + known + ")"));
    }
    // The horizon materials are not checked here, because null is a valid value for them: it keeps
    // the template's material.
    auto checkMaterials = [&](const char* field, const std::vector<std::shared_ptr<Material>>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i])
                throw SerializationError(ctx.Describe(path + "." + field + "[" + std::to_string(i) + "]",
                                                      "a palette entry needs a material"));
    };
    checkMaterials("characterMaterials", characterMaterials);
    checkMaterials("accessoryMaterials", accessoryMaterials);
    checkMaterials("partMaterials", partMaterials);
}

void CharacterLook::Awake() {
    const LevelLook* look = LevelLook::Current();
    if (!look) return;
    if (const auto* body = Draw(look->characterMaterials)) {
        Transform* t = GameObjectUtils::FindDescendentTransform(transform(), Body);
        if (auto* renderer = t ? t->GetComponent<Renderer>() : nullptr) renderer->material = *body;
    }
    if (Accessories.empty()) return;
    // one more than the accessories: the last choice is none
    const int pick = Random::Range(0, static_cast<int>(Accessories.size()) + 1);
    // With two accessories the draw gives 0, 1 or 2, and 2 means none. That case leaves before a
    // colour is drawn, so it uses one random number fewer.
    if (pick >= static_cast<int>(Accessories.size())) return;
    Transform* accessory = GameObjectUtils::FindDescendentTransform(transform(), Accessories[static_cast<size_t>(pick)]);
    if (!accessory) return;
    accessory->gameObject()->SetActive(true);
    // One colour is drawn for the whole accessory, so its renderers match each other.
    if (const auto* colour = Draw(look->accessoryMaterials))
        for (Renderer* r : accessory->gameObject()->GetComponentsInChildren<Renderer>()) r->material = *colour;
}

void PartLook::Awake() {
    const LevelLook* look = LevelLook::Current();
    if (!look) return;
    auto* renderer = GetComponentInChildren<PrimitiveRenderer>();
    if (!renderer) return;
    if (const auto* colour = Draw(look->partMaterials)) renderer->material = *colour;
    if (const auto* name = Draw(look->partShapes)) {
        // Not tested for null, since reading the palette already refused unknown names; a list
        // filled from code must keep to ShapeNames() as well.
        const Shape* shape = FindShape(*name);
        renderer->mesh.primitive = shape->mesh;
        // the part's own object keeps its pose; only a child visual is reshaped
        if (renderer->gameObject() != gameObject()) {
            renderer->transform()->set_localScale(shape->scale);
            renderer->transform()->set_localRotation(Quaternion::Euler(shape->euler.x, shape->euler.y, shape->euler.z));
        }
    }
}

}  // namespace arena
