#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/ReadContext.h"

namespace arena {

/// Brings parts back into a running match, on the root of a level's scenery template: every
/// `Interval` seconds of game time while the user's character plays (its controller enabled),
/// when fewer than `MinLooseParts` loose parts lie in the arena, one more is dropped the way the
/// director drops the first ones (the part template at a random arena point, from a whole
/// height of 5 to 9, from the shared random generator), at most `MaxDrops` in a match. So a
/// match whose parts are all carried by characters of equal stacks, which can never meet to any
/// effect, or whose empty-handed are left with nothing to pick up, goes on towards its end.
class PartRefill : public engine::Behaviour {
public:
    const char* TypeName() const override { return "PartRefill"; }

    float Interval = 4.0f;
    int MinLooseParts = 3;
    int MaxDrops = 10;

    int drops() const { return _drops; }

    template <class V>
    void Reflect(V& v) {
        v("Interval", Interval);
        v("MinLooseParts", MinLooseParts);
        v("MaxDrops", MaxDrops);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void FixedUpdate() override;

private:
    void Validate(const engine::ReadContext& ctx, const std::string& path) const;

    float _elapsed = 0.0f;
    int _drops = 0;
};

}  // namespace arena
