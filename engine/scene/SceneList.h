#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

/// The scenes a run may load, in build order, from "scenes/BuildSettings.json":
/// {"scenes": ["SampleScene", ...]}. "scenes" is required and each name a non-empty string; an
/// unknown member or a value of the wrong type is an error naming the file and the member.
struct SceneList {
    std::vector<std::string> scenes;

    template <class V>
    void Reflect(V& v) {
        v.Required("scenes", scenes);
        if constexpr (V::IsReader) {
            for (size_t i = 0; i < scenes.size(); ++i)
                if (scenes[i].empty())
                    v.Fail("scenes[" + std::to_string(i) + "]", "expected a scene name, got \"\"");
        }
    }

    /// The list's file in the current asset folder, empty when there is none.
    static std::filesystem::path ProjectFile();
    /// Reads one list file. Throws SerializationError ("<file>: ...") for a file that cannot be
    /// read, is not JSON or does not fit the shape above.
    static SceneList LoadFile(const std::filesystem::path& file);
};

}  // namespace engine
