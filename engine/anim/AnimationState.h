#pragma once

#include <string>

#include "engine/anim/WrapMode.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"

namespace engine {

/// One named clip of a legacy Animation and its playback state. `name`, `length`, `wrapMode`
/// and `speed` come from the file; `enabled` (playing) and `time` are run-time state.
struct AnimationState {
    std::string name;
    float length = 1.0f;  ///< seconds
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1.0f;
    bool enabled = false;  ///< playing
    float time = 0.0f;     ///< seconds since the state started; keeps growing on loops

    /// time / length; a state of length 0 counts as complete.
    float normalizedTime() const { return length > 0.0f ? time / length : 1.0f; }

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("length", length);
        v("wrapMode", wrapMode);
        v("speed", speed);
        if constexpr (V::IsReader) {
            if (name.empty())
                throw SerializationError(
                    v.context().Describe(v.path() + ".name", "a clip needs a name"));
            if (!(length >= 0.0f))
                throw SerializationError(
                    v.context().Describe(v.path() + ".length", "length must not be negative"));
        }
    }
};

}  // namespace engine
