#pragma once

#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/ui/RectTransform.h"

namespace arena {

/// Fits its own RectTransform (`Panel`) to the screen's safe area, so what lies inside keeps
/// clear of notches and system bars: its anchors become the safe area's corners as fractions of
/// the screen, its offsets are left alone (zero offsets fill the safe area exactly). It looks
/// every frame but touches the anchors only when the safe area changes.
class CanvasSafeAreaResizer : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CanvasSafeAreaResizer"; }

    engine::Handle<engine::RectTransform> Panel;
    /// The safe area last applied, in pixels; starts empty so the first look applies it.
    engine::Rect LastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};

    /// The screen's current safe area in pixels.
    static engine::Rect GetSafeArea();
    /// Applies the safe area when it differs from LastSafeArea.
    void Refresh();

    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace arena
