#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"

namespace arena {

/// The knock-out effect left where a character was knocked out by another one: the victim's
/// avatar is moved onto one of four sides, chosen by where the killer came from.
class CharacterDieEffect : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CharacterDieEffect"; }

    std::shared_ptr<engine::Material> CharacterDieMaterial;
    engine::Handle<engine::Transform> Forward;
    engine::Handle<engine::Transform> Backward;
    engine::Handle<engine::Transform> Left;
    engine::Handle<engine::Transform> Right;

    enum class Side { Forward, Right, Left, Backward };
    /// The side for a signed angle in degrees (positive: the killer's facing is to the right).
    static Side ChooseSide(float angleDegrees);

    /// Faces the effect along `scaleDirection` and moves `avatar` (may be null) onto the side
    /// chosen from the angle between the victim's `forward` and `scaleDirection`.
    void Setup(engine::GameObject* avatar, engine::Vector3 forward, engine::Vector3 scaleDirection);

    template <class V>
    void Reflect(V& v) {
        v("CharacterDieMaterial", CharacterDieMaterial);
        v("Forward", Forward);
        v("Backward", Backward);
        v("Left", Left);
        v("Right", Right);
    }
};

}  // namespace arena
