#pragma once

#include "engine/object/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"

namespace engine {

class GameObject;

/// Opacity and input switches for an interface object and everything below it. Groups nest:
/// the effective alpha is the product of the groups on the object and above it, and a subtree
/// is interactable or blocks raycasts only if every such group says so, up to and including the
/// first group with ignoreParentGroups.
class CanvasGroup : public Component {
public:
    const char* TypeName() const override { return "CanvasGroup"; }

    float alpha() const { return alpha_; }
    /// Clamped to 0..1.
    void set_alpha(float value);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the alphas of the groups on `object` and above it (1 without any).
    static float EffectiveAlpha(const GameObject* object);
    static bool EffectiveInteractable(const GameObject* object);
    static bool EffectiveBlocksRaycasts(const GameObject* object);

    template <class V>
    void Reflect(V& v) {
        v("alpha", alpha_);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
        if constexpr (V::IsReader) {
            if (!(alpha_ >= 0.0f && alpha_ <= 1.0f))
                throw SerializationError(
                    v.context().Describe(v.path() + ".alpha", "alpha must lie in 0..1"));
        }
    }

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
