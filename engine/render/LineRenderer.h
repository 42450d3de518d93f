#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A line through a list of points, drawn as a flat band of its width that turns to face the
/// first view's camera at every point, in the world pass: after the opaque objects and the sky,
/// depth tested but not written, blended by its alpha. Depth testing is why it is not drawn
/// with the debug lines (which show through everything and are one pixel wide): a circle on the
/// floor must hide behind the characters standing in it.
///
/// Points are in the object's own space (moving, turning and scaling with it) or, with
/// `useWorldSpace`, world positions. Width and colour run from the start values at the first
/// point to the end values at the last, evenly by point index; the material's colour tints it
/// (its texture is not used). Fewer than two points draw nothing; `loop` joins the last point
/// back to the first.
class LineRenderer : public Renderer {
public:
    LineRenderer();
    ~LineRenderer() override;
    const char* TypeName() const override { return "LineRenderer"; }

    /// Every line renderer of the running world, in creation order (the renderer's list).
    static const std::vector<LineRenderer*>& All();

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with points at the origin or drops points from the end; a negative count is 0.
    void set_positionCount(int count);
    /// Replaces all points (positionCount becomes their number).
    void SetPositions(const std::vector<Vector3>& points);
    /// Sets one point; an index outside 0..positionCount-1 is ignored.
    void SetPosition(int index, Vector3 point);
    /// The point at `index`; the origin outside 0..positionCount-1.
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }
    /// The points in world space, as drawn.
    std::vector<Vector3> WorldPositions() const;

    /// The points' box in the object's own space (the widths not counted); a world-space line's
    /// box is taken back into the object's space.
    Bounds localBounds() const override;

    template <class V>
    void Reflect(V& v) {
        Renderer::Reflect(v);
        v("positions", positions_);
        v("useWorldSpace", useWorldSpace);
        v("loop", loop);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        if constexpr (V::IsReader) {
            if (!(startWidth >= 0.0f) || !(endWidth >= 0.0f))
                throw SerializationError(v.context().Describe(v.path() + ".startWidth", "widths must not be negative"));
        }
    }

private:
    struct Registry;
    Registry* registry_ = nullptr;
    std::vector<Vector3> positions_;
};

}  // namespace engine
