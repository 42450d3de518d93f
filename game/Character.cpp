/*
 * Moves a character and keeps the stack of parts it carries. The heading in MoveDirection is
 * applied on physics steps, while collisions decide whether a part joins the stack, the stack is
 * dropped or the character dies. Two parallel lists hold the carried parts and must change
 * together, since one index is used for both. Each pickup and each drop raises PowerChanged and
 * then lays the stack out again through UpdateTop. Awake has to run first, as it looks up the
 * rigid body that movement uses.
 */
#include "game/Character.h"

#include <algorithm>
#include <cmath>

#include "core/GameObjectUtils.h"
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/SerializationError.h"
#include "engine/text/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/CharacterDieEffect.h"
#include "game/Layers.h"
#include "game/Part.h"
#include "game/Tags.h"

namespace arena {

using namespace engine;

namespace {
constexpr float kFallHeight = -10.0f;
constexpr float kInvisibleSeconds = 0.5f;
constexpr float kStackTweenSeconds = 0.25f;
}  // namespace

void Character::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    _collider = GetComponent<Collider>();
    _parts.clear();
    _partComponents.clear();
    if (Transform* name = GameObjectUtils::FindDescendentTransform(transform(), "Name"))
        _nameField = name->GetComponent<TextMesh>();
    // The height of "Top" is read here, before UpdateTop moves it; read later, it would include
    // the stack.
    _top = GameObjectUtils::FindDescendentTransform(transform(), "Top");
    // the template places "Top" (and the name label on it) over the empty stack
    _stackBase = _top ? _top->localPosition().y : 0.0f;
    _avatarAnimator = GetComponentInChildren<Animator>();
}

// Slots lie one unit apart: with a base of 2, slot 0 is at height 2 and slot 3 at height 5.
Vector3 Character::StackSlot(int index) const {
    return Vector3(0.0f, _stackBase + static_cast<float>(index), 0.0f);
}

// Writes a name that was set before Awake had found the label.
void Character::OnEnable() { UpdateName(); }

void Character::set_Name(const std::string& value) {
    if (value == _name) return;
    _name = value;
    UpdateName();
}

void Character::UpdateName() {
    if (_nameField) _nameField->set_text(_name);
}

void Character::StartDance() {
    if (_avatarAnimator) _avatarAnimator->SetBool(DANCE, true);
}

// With speed 5, speedPerPart -0.5 and a power of 4 the result is 3. A maxSpeed of 0 means no cap,
// and a large stack with a negative speedPerPart stops the character rather than reversing it.
float Character::GroundSpeed() const {
    float ground = speed + speedPerPart * static_cast<float>(Power());
    if (maxSpeed > 0.0f) ground = std::min(ground, maxSpeed);
    return std::max(ground, 0.0f);
}

void Character::Validate(const ReadContext& ctx, const std::string& path) const {
    auto check = [&](const char* field, float value, bool nonNegative) {
        // NaN compares false with 0, so the sign test alone would let it through.
        if (!std::isfinite(value) || (nonNegative && value < 0.0f))
            throw SerializationError(ctx.Describe(path + "." + field, nonNegative ? "expected a finite number of 0 or more"
                                                                                 : "expected a finite number"));
    };
    check("speed", speed, true);
    check("speedPerPart", speedPerPart, false);
    check("maxSpeed", maxSpeed, true);
}

void Character::FixedUpdate() {
    if (MoveDirection != Vector3::zero()) {
        const float ground = GroundSpeed();
        Quaternion facing = Quaternion::LookRotation(MoveDirection);
        // A rotated unit vector keeps its length, so MoveDirection gives only the heading and its
        // magnitude does not change the speed.
        Vector3 forward = facing * Vector3::forward();
        _rigidbody->MoveRotation(facing);
        _rigidbody->MovePosition(_rigidbody->position() + forward * ground * Time::fixedDeltaTime());
        for (size_t i = 0; i < _parts.size(); ++i) {
            if (!_parts[i]) continue;
            // Neighbours in the stack turn in opposite directions. At ground speed 5 and a step of
            // 0.02, each call passes 10 or -10.
            float sign = i % 2 == 0 ? 1.0f : -1.0f;
            if (Part* part = _partComponents[i].get())
                part->Rotate(Time::fixedDeltaTime() * ground * 100.0f * sign);
        }
        if (_avatarAnimator) _avatarAnimator->SetBool(MOVE, true);
    } else if (_avatarAnimator) {
        _avatarAnimator->SetBool(MOVE, false);
    }
    // A fall has no killer, so Kill raises no KnockedOutRival and spawns no effect.
    if (transform()->position().y < kFallHeight) Kill(nullptr);
}

void Character::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    // Kill deactivates the object at once, so a contact that arrives after it is ignored here.
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (other->CompareTag(Tags::PART)) {
        // parts already carried by someone sit on IGNORE_ALL
        if (other->layer() != Layers::IGNORE_ALL) AddPart(other);
    } else if (other->CompareTag(Tags::CHARACTER)) {
        auto* rival = other->GetComponent<Character>();
        if (!rival) return;
        int mine = Power();
        // Only the weaker side acts: 2 against 3 drops its stack, 0 against 3 dies, and equal
        // powers leave both as they are.
        if (mine < rival->Power()) {
            if (mine > 0)
                RemoveAllParts();
            else
                Kill(other);
        }
    }
}

void Character::AddPart(GameObject* part) {
    for (const auto& p : _parts)
        if (p.get() == part) return;
    auto* component = part->GetComponent<Part>();
    if (!component) return;
    component->Attach();
    part->transform()->SetParent(transform(), true);
    part->transform()->set_localRotation(Quaternion::identity());
    // The new part goes to the front, taking slot 0 and pushing the others up by one. Both lists
    // insert at the same place to stay aligned.
    _parts.insert(_parts.begin(), Handle<GameObject>(part));
    _partComponents.insert(_partComponents.begin(), Handle<Part>(component));
    PowerChanged.Invoke(this);
    UpdateTop();
}

void Character::RemoveAllParts() {
    for (const auto& handle : _parts) {
        GameObject* part = handle.get();
        if (!part) continue;
        part->transform()->SetParent(transform()->parent(), true);
        // A slot move started by UpdateTop may still be running; its local target would pull the
        // part to a wrong place under the new parent.
        Tweens::Kill(part->transform());
        if (auto* component = part->GetComponent<Part>()) component->Deattach();
    }
    _parts.clear();
    _partComponents.clear();
    PowerChanged.Invoke(this);
    gameObject()->set_layer(Layers::CHARACTER_INVISIBLE);
    // A second drop restarts the wait: after drops at 0 and 0.3 seconds the layer returns at 0.8,
    // not at 0.5. Until then FindEnemy, which searches the CHARACTER layer, does not find this
    // character.
    CancelInvoke("EnableCollisions");
    Invoke("EnableCollisions", kInvisibleSeconds, [this] { EnableCollisions(); });
    UpdateTop();
}

void Character::EnableCollisions() { gameObject()->set_layer(Layers::CHARACTER); }

void Character::UpdateTop() {
    for (size_t i = 0; i < _parts.size(); ++i) {
        if (!_parts[i]) continue;
        Tweens::LocalMove(_parts[i]->transform(), StackSlot(static_cast<int>(i)), kStackTweenSeconds);
    }
    if (_top) {
        Tweens::Kill(_top.get());
        Tweens::LocalMove(_top.get(), StackSlot(Power()), kStackTweenSeconds);
    }
    if (_avatarAnimator) {
        // A change of the stack during a running jump does not ask for another jump.
        if (!_avatarAnimator->GetCurrentAnimatorStateInfo(0).IsName(JUMP)) _avatarAnimator->SetTrigger(JUMP);
        _avatarAnimator->SetBool(FORWARD, Power() % 2 == 0);
    }
}

// The object is deactivated first and destroyed last, because the event listeners receive this
// character and the effect's Setup still needs its avatar and heading.
void Character::Kill(GameObject* killedBy) {
    gameObject()->SetActive(false);
    // before Died: the match may end inside Died, and the knock-out came first
    if (killedBy)
        if (auto* killer = killedBy->GetComponent<Character>()) killer->KnockedOutRival.Invoke(this);
    Died.Invoke(this);
    if (killedBy && DieEffect) {
        Transform* killer = killedBy->transform();
        GameObject* effect = Instantiate(*DieEffect, killer->position(), killer->rotation());
        if (auto* die = effect->GetComponent<CharacterDieEffect>()) {
            GameObject* avatar = _avatarAnimator ? _avatarAnimator->gameObject() : nullptr;
            die->Setup(avatar, transform()->forward(), killer->forward());
        }
    }
    Object::Destroy(gameObject());
}

}  // namespace arena
