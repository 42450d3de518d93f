#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// The 2-D layout of an interface object, placed beside its Transform. Anchors and pivot are
/// fractions of the parent's rectangle; the object's rectangle is the anchored span of the
/// parent plus `sizeDelta`. The Transform keeps the pose: its local x and y are the anchor
/// reference point (anchors lerped by the pivot, in the parent's rectangle) plus
/// anchoredPosition, and its world position is screen pixels below a screen-space canvas.
/// Moving the Transform directly moves anchoredPosition with it; a layout pass (ApplyLayout,
/// run by the canvas every frame) keeps anchoredPosition when the parent's rectangle or the
/// anchors change. The parent's rectangle is that of a RectTransform on the parent object, or
/// an empty one at the parent's origin.
class RectTransform : public Component {
public:
    const char* TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    /// Moves the Transform so that the pivot sits at `value` from the anchor reference point.
    void set_anchoredPosition(Vector2 value);

    /// The rectangle in the object's own space: (-pivot * size, size).
    Rect rect() const;
    /// The parent's rectangle in the parent's space (empty at the origin without one).
    Rect parentRect() const;
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    /// Places the Transform from anchoredPosition under the current parent rectangle and anchors.
    void ApplyLayout();
    /// ApplyLayout() for a caller that knows the parent's rectangle (a layout pass walking down
    /// the tree): `parentRect` must be what parentRect() answers. Returns rect() under it.
    Rect ApplyLayoutIn(const Rect& parentRect);
    /// Takes the Transform's current local position as the truth for anchoredPosition.
    void SyncFromTransform();

    template <class V>
    void Reflect(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
        if constexpr (V::IsReader) {
            // NaN marks "not in the file": the object's "position" then stays the truth
            const float unset = std::numeric_limits<float>::quiet_NaN();
            Vector2 read(unset, unset);
            v("anchoredPosition", read);
            if (!std::isnan(read.x)) {
                anchoredPosition_ = read;
                pendingAnchored_ = true;
            }
        } else {
            Vector2 current = anchoredPosition();
            v("anchoredPosition", current);
        }
    }

protected:
    void Awake() override;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    void Sync(const Rect* parentRect) const;

    mutable Vector2 anchoredPosition_;
    /// The local position that matches anchoredPosition_; empty until the first sync.
    mutable std::optional<Vector3> synced_;
    /// anchoredPosition_ was set and not yet written to the Transform.
    mutable bool pendingAnchored_ = false;
};

}  // namespace engine
