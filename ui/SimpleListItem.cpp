/*
 * Holds a list row's element and triggers its redraw, leaving the drawing itself to subclasses.
 */
#include "ui/SimpleListItem.h"

#include <stdexcept>

#include "engine/object/GameObject.h"

namespace arena {

void SimpleListItem::SetData(const ListObject& value) {
    if (value.SameObject(Data)) return;
    // Stored before the redraw, because UpdateInternal takes no argument and reads Data.
    Data = value;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    UpdateInternal();
}

void SimpleListItem::UpdateInternal() {
    throw std::logic_error(
        "SimpleListItem on '" + gameObject()->name() +
        "' has no drawing of its own: the row needs a row class such as UserItemDataRenderer");
}

}  // namespace arena
