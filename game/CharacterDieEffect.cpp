/*
 * Hands a knocked-out character's avatar over to the effect that replaces it. Setup turns the
 * effect along the given direction, measures the signed angle from the victim's forward to it, and
 * lets ChooseSide map that angle to one of four child transforms. The chosen child is switched on
 * and becomes the avatar's parent.
 */
#include "game/CharacterDieEffect.h"

#include <cmath>

#include "core/Vector3Utils.h"
#include "engine/anim/Animator.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace arena {

using namespace engine;

CharacterDieEffect::Side CharacterDieEffect::ChooseSide(float angle) {
    // float round-off must not move an exact 45 or 135 degrees into the neighbouring side
    angle = std::round(angle * 1000.0f) / 1000.0f;
    // Both 45 and -45 count as Forward, while 135 and -135 fall through to Backward; 45.0004
    // rounds to 45 and so stays Forward.
    if (angle >= -45.0f && angle <= 45.0f) return Side::Forward;
    if (angle > 45.0f && angle < 135.0f) return Side::Right;
    if (angle > -135.0f && angle < -45.0f) return Side::Left;
    return Side::Backward;
}

void CharacterDieEffect::Setup(GameObject* avatar, Vector3 forward, Vector3 scaleDirection) {
    transform()->set_rotation(Quaternion::LookRotation(scaleDirection));
    if (!avatar) return;
    if (auto* animator = avatar->GetComponent<Animator>()) animator->set_enabled(false);

    float angle = Vector3Utils::AngleSigned(forward, scaleDirection, Vector3::up());
    Transform* side = nullptr;
    switch (ChooseSide(angle)) {
        case Side::Forward: side = Forward.get(); break;
        case Side::Right: side = Right.get(); break;
        case Side::Left: side = Left.get(); break;
        case Side::Backward: side = Backward.get(); break;
    }
    // With no transform set for the chosen side, the avatar keeps its parent and material, though
    // its animator is already off.
    if (!side) return;
    side->gameObject()->SetActive(true);
    avatar->transform()->SetParent(side, false);

    if (auto* skinned = avatar->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
        skinned->shadowCastingMode = ShadowCastingMode::Off;
        skinned->sharedMaterial = CharacterDieMaterial;
    }
}

}  // namespace arena
