#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/LineRenderer.h"

namespace arena {

/// Draws a circle or an arc through the line renderer on its object, in the object's own x-y
/// plane. When first active it takes that line renderer (none: it does nothing) and computes
/// the points; every frame it computes them again if `segments`, `xradius`, `yradius`,
/// `StartAngle` or `EndAngle` differs from the value used last time.
///
/// The points: `segments` + 1 of them in local space; starting with a = StartAngle, point i is
/// (sin a * xradius, cos a * yradius, 0), a in degrees, and after each point a becomes the
/// smaller of StartAngle + EndAngle and a + 360 / segments. The step is always a full turn
/// divided by `segments`, and EndAngle is the arc's length from StartAngle: once the arc's end
/// is reached, the remaining points repeat it (4 segments from 0 over 180: 0, 90, 180, 180,
/// 180). No segments give no points (a negative number in a file is a load error).
class CircleLineRenderer : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CircleLineRenderer"; }

    int segments = 0;
    float xradius = 0.0f;
    float yradius = 0.0f;
    float StartAngle = 0.0f;
    float EndAngle = 360.0f;
    engine::Handle<engine::LineRenderer> line;

    /// Computes the points into `line` now (and remembers the values used).
    void CreatePoints();

    template <class V>
    void Reflect(V& v) {
        v("segments", segments);
        v("xradius", xradius);
        v("yradius", yradius);
        v("StartAngle", StartAngle);
        v("EndAngle", EndAngle);
        if constexpr (V::IsReader) {
            if (segments < 0)
                throw engine::SerializationError(v.context().Describe(v.path() + ".segments", "must not be negative"));
        }
    }

protected:
    void Start() override;
    void Update() override;

private:
    int _lastSegments = 0;
    float _lastXradius = 0.0f;
    float _lastYradius = 0.0f;
    float _lastStartAngle = 0.0f;
    float _lastEngAngle = 0.0f;
};

}  // namespace arena
