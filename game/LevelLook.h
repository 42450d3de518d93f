#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/reflect/ReadContext.h"
#include "engine/render/Material.h"

namespace arena {

/// The palette of a level, on the root of its scenery template: the body colours its bots are
/// drawn from, the accessory colours, and the colours and shapes of its loose parts. The bots'
/// CharacterLook and the parts' PartLook read the palette of the level being played (the
/// scenery made last); an empty list keeps the template's own look for that choice. The
/// level's surroundings, a child "Horizon" (the wide ground round the arena, "Ground", and the
/// hills beyond the walls), take `horizonGround` and `horizonHills` when they are set.
/// Part shapes all stack one unit high: "Cube", "Drum" (a short cylinder), "Slab" (a wide flat
/// block) and "Gem" (a cube stood on a corner's edge); an unknown name is a load error.
class LevelLook : public engine::Behaviour {
public:
    const char* TypeName() const override { return "LevelLook"; }

    std::vector<std::shared_ptr<engine::Material>> characterMaterials;
    std::vector<std::shared_ptr<engine::Material>> accessoryMaterials;
    std::vector<std::shared_ptr<engine::Material>> partMaterials;
    std::vector<std::string> partShapes;
    std::shared_ptr<engine::Material> horizonGround;
    std::shared_ptr<engine::Material> horizonHills;

    /// The shape names a part may take.
    static const std::vector<std::string>& ShapeNames();
    /// The palette of the level made last, null when there is none (or it is gone).
    static const LevelLook* Current();

    template <class V>
    void Reflect(V& v) {
        v("characterMaterials", characterMaterials);
        v("accessoryMaterials", accessoryMaterials);
        v("partMaterials", partMaterials);
        v("partShapes", partShapes);
        v("horizonGround", horizonGround);
        v("horizonHills", horizonHills);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void Awake() override;

private:
    void Validate(const engine::ReadContext& ctx, const std::string& path) const;
};

/// Gives a bot its own look as it first comes to life, from the level's palette and the shared
/// random generator (so a seed repeats the same crowd): a body colour for the renderer at
/// `Body`, then one of the `Accessories` (child objects by name, all inactive in the template)
/// or none, in an accessory colour. Draws nothing when the level has no palette.
class CharacterLook : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CharacterLook"; }

    /// Name of the object below the character whose renderer takes the body colour.
    std::string Body = "Body";
    std::vector<std::string> Accessories;

    template <class V>
    void Reflect(V& v) {
        v("Body", Body);
        v("Accessories", Accessories);
    }

protected:
    void Awake() override;
};

/// Gives a loose part its colour and shape as it is made, from the level's palette and the
/// shared random generator: the first renderer below the part takes the colour, and its mesh
/// and scale the shape (the collider stays as the template has it).
class PartLook : public engine::Behaviour {
public:
    const char* TypeName() const override { return "PartLook"; }

    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;
};

}  // namespace arena
