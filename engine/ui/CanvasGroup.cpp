/*
 * Folds the groups on an object and its ancestors into one effective value, walking the parent
 * chain afresh on each query. A null object, or one without groups, yields 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

/// Calls `visit` for each group from `object` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (g->IsDestroyed()) continue;
            visit(*g);
            // Checked only after the inner loop, so other groups on the same object still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::set_alpha(float value) {
    // NaN would pass through std::clamp unchanged and then spread through the products in
    // EffectiveAlpha.
    alpha_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float a = 1.0f;
    // Alphas of 0.5 here and 0.5 on the parent give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
