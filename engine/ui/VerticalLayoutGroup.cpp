/*
 * Walks the children in order with a running y offset, so a skipped child takes up neither height
 * nor spacing.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() const {
    float y = paddingTop;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf() || go->IsDestroyed()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->anchorMin = Vector2(0.0f, 1.0f);
        rt->anchorMax = Vector2(1.0f, 1.0f);
        rt->pivot = Vector2(0.5f, 1.0f);
        // With paddingLeft 10 and paddingRight 4 the width shrinks by 14 and the centre shifts by
        // 3, which leaves exactly those gaps.
        rt->sizeDelta.x = -(paddingLeft + paddingRight);
        rt->set_anchoredPosition(Vector2((paddingLeft - paddingRight) * 0.5f, -y));
        y += rt->sizeDelta.y + spacing;
    }
}

}  // namespace engine
