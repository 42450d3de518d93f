#pragma once

#include "engine/reflect/FieldCodec.h"

namespace engine {

/// What a legacy clip does at its end: Once stops it, Loop starts it again.
enum class WrapMode { Once = 0, Loop = 1 };

/// Wrap modes read as their name ("Once", "Loop") or their number and are written as the name.
template <>
struct FieldCodec<WrapMode> {
    static void Read(const Json& j, WrapMode& out, ReadContext& ctx, const std::string& path) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s == "Once") {
                out = WrapMode::Once;
                return;
            }
            if (s == "Loop") {
                out = WrapMode::Loop;
                return;
            }
        } else if (j.is_number_integer()) {
            const auto n = j.get<int64_t>();
            if (n == 0 || n == 1) {
                out = static_cast<WrapMode>(n);
                return;
            }
        }
        throw SerializationError(
            ctx.Describe(path, "expected \"Once\" or \"Loop\", got " + j.dump()));
    }
    static void Write(const WrapMode& v, Json& out) { out = v == WrapMode::Loop ? "Loop" : "Once"; }
};

}  // namespace engine
