#pragma once

#include "engine/object/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"

namespace engine {

/// Stacks the active children of its object from the top down, each at its own height
/// (sizeDelta.y), stretched across the object's width less the padding, `spacing` apart. The
/// canvas applies it in every layout pass before laying out the children, so rows added or
/// shown at run time (a list's) fall into place the same frame they are laid out. Children
/// without a RectTransform are skipped.
class VerticalLayoutGroup : public Component {
public:
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
    VerticalLayoutGroup() { ++count_; }
    ~VerticalLayoutGroup() override { --count_; }

    /// Whether any group exists, so a layout pass over a tree without one looks for none.
    static bool AnyExists() { return count_ > 0; }

    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;

    /// Places the children's anchors, pivots and positions.
    void Arrange() const;

    template <class V>
    void Reflect(V& v) {
        v("spacing", spacing);
        v("paddingTop", paddingTop);
        v("paddingLeft", paddingLeft);
        v("paddingRight", paddingRight);
        if constexpr (V::IsReader)
            if (!(spacing >= 0 && paddingTop >= 0 && paddingLeft >= 0 && paddingRight >= 0))
                throw SerializationError(
                    v.context().Describe(v.path(), "spacing and padding must not be negative"));
    }

private:
    static inline int count_ = 0;
};

}  // namespace engine
