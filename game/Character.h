#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ReadContext.h"
#include "engine/scene/Prefab.h"
#include "game/CharacterEvent.h"
#include "game/Part.h"

namespace engine {
class Rigidbody;
class Collider;
class TextMesh;
class Animator;
}  // namespace engine

namespace arena {

/// One contestant. It walks along its facing at its ground speed while `MoveDirection` is not zero,
/// stacks the loose parts it touches (its Power is their number) and settles every meeting with
/// another character: the weaker side loses its stack, or is knocked out when it has none.
/// The object's root is at its feet (the bottom of its collider), so a character placed at
/// height 0 stands on the floor. The stack starts where the template puts the child "Top" (on
/// the head): with that local height b, part i of the stack sits at (0, b + i, 0) and "Top" at
/// (0, b + Power, 0), one unit per part.
/// Needs a Rigidbody beside it.
class Character : public engine::Behaviour {
public:
    using Requires = engine::RequireComponents<engine::Rigidbody>;
    static inline const std::string MOVE = "Move";
    static inline const std::string FORWARD = "Forward";
    static inline const std::string DANCE = "Dance";
    static inline const std::string JUMP = "Jump";

    /// Raised once on knock-out, after the object was deactivated and before it is destroyed.
    CharacterEvent Died;
    /// Raised after every change of the stack.
    CharacterEvent PowerChanged;
    /// Raised on the character that knocked a rival out (a rival with an empty stack that met a
    /// stronger one), with that rival, after the rival was deactivated and before its Died.
    CharacterEvent KnockedOutRival;

    /// Ground speed of the empty-handed character, world units per second.
    float speed = 0.0f;
    /// Added to `speed` for every carried part (negative slows a tall stack), so a stack that
    /// grows can run down the empty-handed; 0 walks every stack at `speed`.
    float speedPerPart = 0.0f;
    /// Upper bound of the ground speed when above 0 (none at 0); it never goes below 0 either.
    float maxSpeed = 0.0f;
    std::shared_ptr<engine::Prefab> DieEffect;
    /// Wanted heading in world space; only its direction matters; zero stands still.
    engine::Vector3 MoveDirection;

    const char* TypeName() const override { return "Character"; }

    const std::string& Name() const { return _name; }
    /// Writes a changed name to the label over the head (when there is one).
    void set_Name(const std::string& value);
    int Power() const { return static_cast<int>(_parts.size()); }
    /// The speed the character walks at with its present stack.
    float GroundSpeed() const;
    void StartDance();
    /// The attached parts, newest first.
    const std::vector<engine::Handle<engine::GameObject>>& parts() const { return _parts; }

    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
        v("speedPerPart", speedPerPart);
        v("maxSpeed", maxSpeed);
        v("DieEffect", DieEffect);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Kill(engine::GameObject* killedBy);
    void AddPart(engine::GameObject* part);
    void RemoveAllParts();
    void UpdateTop();
    void EnableCollisions();
    void UpdateName();
    void Validate(const engine::ReadContext& ctx, const std::string& path) const;
    /// Local position of stack slot `index` (Power() is the slot of "Top").
    engine::Vector3 StackSlot(int index) const;

    std::string _name;
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::Collider> _collider;
    std::vector<engine::Handle<engine::GameObject>> _parts;
    /// The Part component of each entry of _parts, looked up once when it was stacked.
    std::vector<engine::Handle<Part>> _partComponents;
    engine::Handle<engine::TextMesh> _nameField;
    engine::Handle<engine::Transform> _top;
    engine::Handle<engine::Animator> _avatarAnimator;
    /// Local height of the lowest stack slot: the template's height of "Top" (0 without one).
    float _stackBase = 0.0f;
};

}  // namespace arena
