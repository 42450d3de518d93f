#pragma once

#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

/// The file node a scene object was built from, kept so the object can be copied later.
struct ObjectSource {
    Json node;
    std::string file;
};

}  // namespace engine
