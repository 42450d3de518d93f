#pragma once

#include <string>

#include "engine/reflect/SerializationError.h"

namespace engine {

/// Load-time checks for the fields of physics components and records: inside Reflect, a failed
/// rule throws SerializationError naming file, object and field. Writers check nothing.
struct FieldRule {
    template <class V>
    static void Require(V& v, bool ok, const char* field, const std::string& problem) {
        if constexpr (V::IsReader) {
            if (ok) return;
            std::string path = v.path().empty() ? std::string(field) : v.path() + "." + field;
            throw SerializationError(v.context().Describe(path, problem));
        }
    }
};

}  // namespace engine
