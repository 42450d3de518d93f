#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/SerializationError.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {

using Json = nlohmann::ordered_json;

class JsonReader;
class JsonWriter;

/// Parses JSON text; throws SerializationError "<label>: not valid JSON: ..." when it is not.
inline Json ParseJson(const std::string& text, const std::string& label = "") {
    // Json::exception covers more than broken syntax: a number too large for a double, such as
    // 1e999, ends up here as well and is reported as invalid JSON.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw SerializationError((label.empty() ? std::string() : label + ": ") + "not valid JSON: " + e.what());
    }
}

/// A record lists its fields, base class first, with `template <class V> void Reflect(V& v)`
/// calling `v("name", field)` for each; events are simply not listed.
template <class T>
concept Reflectable = requires(T& t, JsonReader& r) { t.Reflect(r); };

// Only declared, so a field whose type matches no specialisation stops the build instead of being
// skipped at run time. A new kind of field needs its own specialisation with Read and Write.
template <class T>
struct FieldCodec;

namespace detail {

inline const char* JsonTypeName(const Json& j) { return j.type_name(); }

[[noreturn]] inline void Mismatch(const ReadContext& ctx, const std::string& path, const char* expected,
                                  const Json& j) {
    throw SerializationError(ctx.Describe(path, std::string("expected ") + expected + ", got " + JsonTypeName(j)));
}

/// The shortest decimal form that reads back as the same float, as a double. A NaN or an
/// infinity would become null in the document, which no number field reads back, so it is
/// written as 0 (with a warning) instead.
inline double FloatToJsonNumber(float f) {
    if (!std::isfinite(f)) {
        Log::Warning("A non-finite number was written as 0");
        return 0.0;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    // Casting 0.1f straight to double would store 0.10000000149011612; going through the text
    // "0.1" stores 0.1, which reads back as the same float. to_chars writes no terminating zero,
    // so a string is built from the exact range first.
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}

/// A JSON number as a float; numbers beyond the float range are errors, not infinities.
inline float ReadFloat(const Json& j, const ReadContext& ctx, const std::string& path) {
    if (!j.is_number()) Mismatch(ctx, path, "a number", j);
    double d = j.get<double>();
    // values up to half a unit past the largest float still round to it
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    // The comparison is strict because a value exactly at the limit would round to infinity, and
    // negated so that a NaN fails too. The slack matters for round trips: the largest float is
    // written as 3.4028235e38, slightly above its exact value, and still has to read back. 1e39 is
    // refused.
    if (!(std::fabs(d) < limit))
        throw SerializationError(ctx.Describe(path, "value " + j.dump() + " is out of range"));
    return static_cast<float>(d);
}

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

inline float ReadFloatComponent(const Json& j, const ReadContext& ctx, const std::string& path) {
    return ReadFloat(j, ctx, path);
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_boolean()) detail::Mismatch(ctx, path, "true or false", j);
        out = j.get<bool>();
    }
    static void Write(const bool& v, Json& out) { out = v; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx, const std::string& path) {
        // The test is on how the number is stored, not on its value: 3 passes, while 3.0 is parsed
        // as floating point and refused.
        if (!j.is_number_integer()) detail::Mismatch(ctx, path, "a whole number", j);
        bool fits;
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
        // each is fetched at 64 bits and compared before the narrowing cast. For uint8_t, 300
        // fails against 255 here, and -1 takes the other branch and fails against the minimum 0.
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            fits = v <= static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (fits) out = static_cast<T>(v);
        } else {
            auto v = j.get<int64_t>();
            // The v < 0 test keeps a negative number out of the unsigned comparison, where it
            // would turn into a huge value. For int8_t, -5 passes, and -200 fails against -128.
            fits = v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
            if (fits) out = static_cast<T>(v);
        }
        if (!fits) throw SerializationError(ctx.Describe(path, "value " + j.dump() + " is out of range"));
    }
    static void Write(const T& v, Json& out) { out = v; }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx, const std::string& path) {
        if constexpr (std::is_same_v<T, float>) {
            out = detail::ReadFloat(j, ctx, path);
        } else {
            if (!j.is_number()) detail::Mismatch(ctx, path, "a number", j);
            out = j.get<T>();
        }
    }
    static void Write(const T& v, Json& out) {
        if constexpr (std::is_same_v<T, float>) {
            out = detail::FloatToJsonNumber(v);
        } else {
            if (!std::isfinite(v)) {
                // a stored NaN or infinity would not read back; keep the document valid
                Log::Warning("A non-finite number was written as 0");
                out = 0.0;
                return;
            }
            out = v;
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_string()) detail::Mismatch(ctx, path, "a string", j);
        out = j.get<std::string>();
    }
    static void Write(const std::string& v, Json& out) { out = v; }
};

/// Enumerations are stored as their underlying number.
template <class T>
    requires std::is_enum_v<T>
struct FieldCodec<T> {
    using U = std::underlying_type_t<T>;
    // Reads through the codec of the underlying type, so the range check is that type's: a number
    // that fits is converted whether or not an enumerator has that value.
    static void Read(const Json& j, T& out, ReadContext& ctx, const std::string& path) {
        U v{};
        FieldCodec<U>::Read(j, v, ctx, path);
        out = static_cast<T>(v);
    }
    static void Write(const T& v, Json& out) { out = static_cast<U>(v); }
};

/// Vectors and colours are arrays of their components.
template <class T, size_t N>
struct ArrayCodec {
    // dst must hold N floats. Elements missing from the array leave their dst entry as the caller
    // preset it, which is how an optional last component gets its default. The components share
    // the path of the whole field, so an error does not name the index.
    static void ReadComponents(const Json& j, float* dst, ReadContext& ctx, const std::string& path, size_t minCount) {
        if (!j.is_array() || j.size() < minCount || j.size() > N)
            throw SerializationError(ctx.Describe(path, "expected an array of " + std::to_string(N) + " numbers, got " + j.dump()));
        for (size_t i = 0; i < j.size(); ++i) dst[i] = detail::ReadFloatComponent(j[i], ctx, path);
    }
};

template <>
struct FieldCodec<Vector2> {
    // Components go to a local array first, so a bad second number does not leave out half
    // changed. The other array codecs below work the same way.
    static void Read(const Json& j, Vector2& out, ReadContext& ctx, const std::string& path) {
        float c[2] = {0, 0};
        ArrayCodec<Vector2, 2>::ReadComponents(j, c, ctx, path, 2);
        out = {c[0], c[1]};
    }
    static void Write(const Vector2& v, Json& out) {
        out = Json::array({detail::FloatToJsonNumber(v.x), detail::FloatToJsonNumber(v.y)});
    }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& out, ReadContext& ctx, const std::string& path) {
        float c[3] = {0, 0, 0};
        ArrayCodec<Vector3, 3>::ReadComponents(j, c, ctx, path, 3);
        out = {c[0], c[1], c[2]};
    }
    static void Write(const Vector3& v, Json& out) {
        out = Json::array({detail::FloatToJsonNumber(v.x), detail::FloatToJsonNumber(v.y), detail::FloatToJsonNumber(v.z)});
    }
};

/// Rotations are written as Euler degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& out, ReadContext& ctx, const std::string& path) {
        float c[3] = {0, 0, 0};
        ArrayCodec<Quaternion, 3>::ReadComponents(j, c, ctx, path, 3);
        out = Quaternion::Euler(c[0], c[1], c[2]);
    }
    static void Write(const Quaternion& q, Json& out) { FieldCodec<Vector3>::Write(q.eulerAngles(), out); }
};

/// Colours are [r, g, b] or [r, g, b, a] with components 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, ReadContext& ctx, const std::string& path) {
        // Alpha starts at 1 and three numbers are enough, so [1, 0, 0] gives opaque red, while [1,
        // 0, 0, 0.5] replaces the preset.
        float c[4] = {0, 0, 0, 1};
        ArrayCodec<Color, 4>::ReadComponents(j, c, ctx, path, 3);
        out = {c[0], c[1], c[2], c[3]};
    }
    static void Write(const Color& v, Json& out) {
        out = Json::array({detail::FloatToJsonNumber(v.r), detail::FloatToJsonNumber(v.g),
                           detail::FloatToJsonNumber(v.b), detail::FloatToJsonNumber(v.a)});
    }
};

template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& out, ReadContext& ctx, const std::string& path) {
        float c[4] = {0, 0, 0, 0};
        ArrayCodec<Rect, 4>::ReadComponents(j, c, ctx, path, 4);
        out = {c[0], c[1], c[2], c[3]};
    }
    static void Write(const Rect& v, Json& out) {
        out = Json::array({detail::FloatToJsonNumber(v.x), detail::FloatToJsonNumber(v.y),
                           detail::FloatToJsonNumber(v.width), detail::FloatToJsonNumber(v.height)});
    }
};

/// A list is replaced whole; each element starts from its construction defaults.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) detail::Mismatch(ctx, path, "an array", j);
        std::vector<T> fresh;
        // Reserving is more than a speed-up: an element's codec may queue a fixup that keeps the
        // element's address, and growth during the loop would move the elements away from it.
        fresh.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            fresh.emplace_back();
            FieldCodec<T>::Read(j[i], fresh.back(), ctx, path + "[" + std::to_string(i) + "]");
        }
        // Moving hands over the buffer, so addresses kept by fixups stay valid in out, provided
        // the list is not resized before they run. It comes last, so an element that throws leaves
        // the old list in place.
        out = std::move(fresh);
    }
    static void Write(const std::vector<T>& v, Json& out) {
        // Set to an array before the loop so that an empty list is written as [] and not as null.
        out = Json::array();
        for (const T& e : v) {
            Json item;
            FieldCodec<T>::Write(e, item);
            out.push_back(std::move(item));
        }
    }
};

/// std::vector<bool> has proxy elements, so it gets its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Read(const Json& j, std::vector<bool>& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) detail::Mismatch(ctx, path, "an array", j);
        std::vector<bool> fresh;
        for (size_t i = 0; i < j.size(); ++i) {
            // The codec needs a real bool to bind to, which an element of this vector cannot give.
            bool b = false;
            FieldCodec<bool>::Read(j[i], b, ctx, path + "[" + std::to_string(i) + "]");
            fresh.push_back(b);
        }
        out = std::move(fresh);
    }
    static void Write(const std::vector<bool>& v, Json& out) {
        out = Json::array();
        for (bool b : v) out.push_back(b);
    }
};

/// An optional member: absent stays nullopt (and is not written); present reads as T would.
template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(const Json& j, std::optional<T>& out, ReadContext& ctx, const std::string& path) {
        T value{};
        FieldCodec<T>::Read(j, value, ctx, path);
        out = std::move(value);
    }
    static void Write(const std::optional<T>& v, Json& out) {
        if (v)
            FieldCodec<T>::Write(*v, out);
        else
            out = nullptr;
    }
};

/// A member kept as written, for one whose type depends on another member (a default that is a
/// number or a bool by the parameter's type); the record checks it once all are read.
template <>
struct FieldCodec<Json> {
    static void Read(const Json& j, Json& out, ReadContext&, const std::string&) { out = j; }
    static void Write(const Json& v, Json& out) { out = v; }
};

/// A reference to an object of the same file, written as its path ("Canvas/Joystick").
/// Resolved once the whole file exists; a component type takes that component of the object.
template <class T>
struct FieldCodec<Handle<T>> {
    // Null is stored at once; a path is only queued here, because the object it names may come
    // later in the file. The fixups must run while out is still at the same address, as the queued
    // function writes through a plain pointer.
    static void Read(const Json& j, Handle<T>& out, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) detail::Mismatch(ctx, path, "an object path", j);
        if (!ctx.findObject) throw SerializationError(ctx.Describe(path, "object references are not allowed here"));
        std::string target = j.get<std::string>();
        auto find = ctx.findObject;
        // The message prefix is built now because ctx.objectPath may name another object by the
        // time the fixup runs. It ends in ": ", so the problem text can follow directly.
        std::string where = ctx.Describe(path, "");
        Handle<T>* slot = &out;
        ctx.fixups.push_back([find, target, where, slot] {
            GameObject* go = find(target);
            if (!go) throw SerializationError(where + "no object at path '" + target + "'");
            T* found = nullptr;
            if constexpr (std::is_same_v<T, GameObject>)
                found = go;
            else
                found = go->GetComponent<T>();
            if (!found) throw SerializationError(where + "object '" + target + "' has no such component");
            *slot = Handle<T>(found);
        });
    }
    static void Write(const Handle<T>&, Json& out) { out = nullptr; }
};

/// Assets are written as their resource path; "" or null is none, an unknown path an error.
template <class T>
    requires std::is_base_of_v<Asset, T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx, const std::string& path) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) detail::Mismatch(ctx, path, "a resource path", j);
        std::string resourcePath = j.get<std::string>();
        // The loader's message is kept and the referring field is put in front, so nested assets
        // give a chain from the outer field to the actual problem. Other exception types pass
        // through unchanged.
        try {
            out = Resources::Load<T>(resourcePath);
        } catch (const SerializationError& e) {
            throw SerializationError(ctx.Describe(path, std::string("cannot load '") + resourcePath + "': " + e.what()));
        }
        if (!out) throw SerializationError(ctx.Describe(path, "unknown resource path '" + resourcePath + "'"));
    }
    static void Write(const std::shared_ptr<T>& v, Json& out) {
        if (v)
            out = v->resourcePath();
        else
            out = "";
    }
};

}  // namespace engine
