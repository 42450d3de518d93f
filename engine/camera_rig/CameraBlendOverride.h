#pragma once

#include <string>

#include "engine/camera_rig/CameraBlend.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

/// A blend used instead of the brain's default between two virtual cameras named by their
/// objects' names; "*" stands for any camera.
struct CameraBlendOverride {
    static inline const std::string ANY_CAMERA = "*";

    std::string from = ANY_CAMERA;
    std::string to = ANY_CAMERA;
    CameraBlend blend;

    template <class V>
    void Reflect(V& v) {
        v("from", from);
        v("to", to);
        v("blend", blend);
    }
};

}  // namespace engine
