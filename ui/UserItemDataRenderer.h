#pragma once

#include "ui/SimpleListItem.h"

namespace arena {

/// A list row showing an owned item (a UserItemData): the Image of its descendant "Icon" gets
/// the icon of the item's catalogue entry and the Text of its descendant "Count" the amount in
/// decimal. A row without those descendants, an item without a catalogue entry (the icon) or
/// without an icon file keeps what the template shows there; data of any other type is ignored.
class UserItemDataRenderer : public SimpleListItem {
public:
    const char* TypeName() const override { return "UserItemDataRenderer"; }

    void UpdateInternal() override;

    template <class V>
    void Reflect(V& v) {
        SimpleListItem::Reflect(v);
    }
};

}  // namespace arena
