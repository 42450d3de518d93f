/*
 * Draws a list row from its UserItemData, handling icon and count independently so that a missing
 * part of one does not stop the other.
 */
#include "ui/UserItemDataRenderer.h"

#include "core/GameObjectUtils.h"
#include "data/BaseStaticData.h"
#include "data/chests/UserItemData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace arena {

using namespace engine;

void UserItemDataRenderer::UpdateInternal() {
    const UserItemData* item = Data.As<UserItemData>();
    if (!item) return;
    // The conditions nest so that each pointer is tested before the next step uses it; the sprite
    // is assigned only when all of them hold.
    if (Transform* icon = GameObjectUtils::FindDescendentTransform(transform(), "Icon"))
        if (auto* image = icon->gameObject()->GetComponent<Image>())
            if (const std::shared_ptr<BaseStaticData> entry = item->BaseStaticData();
                entry && entry->Icon())
                image->sprite = entry->IconPath();
    if (Transform* count = GameObjectUtils::FindDescendentTransform(transform(), "Count"))
        if (auto* text = count->gameObject()->GetComponent<Text>())
            text->set_text(item->StringAmount());
}

}  // namespace arena
