#pragma once

#include "engine/object/Behaviour.h"
#include "ui/ListObject.h"

namespace arena {

/// One row of a SimpleList: it holds the element the row shows and redraws itself when it gets
/// another one. Subclasses draw the element in UpdateInternal.
class SimpleListItem : public engine::Behaviour {
public:
    const char* TypeName() const override { return "SimpleListItem"; }

    /// Does nothing for the object it already holds; otherwise stores it, activates the row's
    /// object if it is inactive and calls UpdateInternal.
    virtual void SetData(const ListObject& value);
    /// Draws Data. This base has no drawing and throws std::logic_error naming the row: every
    /// row class overrides it.
    virtual void UpdateInternal();

    template <class V>
    void Reflect(V&) {}

protected:
    ListObject Data;
};

}  // namespace arena
