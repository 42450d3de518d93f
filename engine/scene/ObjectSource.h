#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

/// The file node a scene object was built from, kept so the object can be copied later. Every
/// object built from one list of nodes shares that list (`document`); `node` points into it.
struct ObjectSource {
    std::shared_ptr<const Json> document;
    const Json* node = nullptr;
    std::string file;
};

}  // namespace engine
