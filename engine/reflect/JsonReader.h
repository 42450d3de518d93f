#pragma once

#include <set>
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

/// Overwrites a record in place from a JSON object: present members replace their fields,
/// absent members leave them, arrays replace whole lists. Unknown members are errors only in
/// strict contexts.
class JsonReader {
public:
    JsonReader(const Json& object, ReadContext& ctx, std::string path = "")
        : object_(object), ctx_(ctx), path_(std::move(path)) {}

    template <class T>
    JsonReader& operator()(const char* name, T& field) {
        known_.insert(name);
        auto it = object_.find(name);
        if (it == object_.end()) return *this;
        FieldCodec<T>::Read(*it, field, ctx_, MemberPath(name));
        return *this;
    }

    /// As operator(), but an absent member is an error ("missing").
    template <class T>
    JsonReader& Required(const char* name, T& field) {
        if (!Has(name)) Fail(name, "missing");
        return (*this)(name, field);
    }

    /// Whether the object has this member.
    bool Has(const char* name) const { return object_.contains(name); }
    /// The member as written ("null" when absent), for messages about its value.
    std::string Written(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? "null" : it->dump();
    }
    /// Throws SerializationError naming the file and `member` of this object ("" for the object
    /// itself), for rules a field's type cannot state.
    [[noreturn]] void Fail(const std::string& member, const std::string& problem) const {
        throw SerializationError(ctx_.Describe(MemberPath(member), problem));
    }

    /// Throws for members no field claimed, in strict contexts.
    void Finish() const {
        if (!ctx_.strict) return;
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (known_.count(it.key()) || ignored_.count(it.key())) continue;
            Fail(it.key(), ctx_.unknownProblem);
        }
    }
    /// Members handled by the caller (such as "type"), never reported as unknown.
    void Ignore(const std::string& name) { ignored_.insert(name); }
    ReadContext& context() { return ctx_; }
    const std::string& path() const { return path_; }

    static constexpr bool IsReader = true;

private:
    std::string MemberPath(const std::string& member) const {
        if (member.empty()) return path_;
        return path_.empty() ? member : path_ + "." + member;
    }

    const Json& object_;
    ReadContext& ctx_;
    std::string path_;
    std::set<std::string> known_;
    std::set<std::string> ignored_;
};

/// Writes a record as a JSON object with members in field order.
class JsonWriter {
public:
    template <class T>
    JsonWriter& operator()(const char* name, const T& field) {
        if constexpr (detail::kIsOptional<T>) {
            if (!field) return *this;
        }
        Json value;
        FieldCodec<T>::Write(field, value);
        out_[name] = std::move(value);
        return *this;
    }
    template <class T>
    JsonWriter& Required(const char* name, const T& field) {
        return (*this)(name, field);
    }
    Json& result() { return out_; }

    static constexpr bool IsReader = false;

private:
    Json out_ = Json::object();
};

template <class T>
concept ReadableRecord = requires(T& t, JsonReader& r) { t.Reflect(r); };

template <class T>
    requires ReadableRecord<T>
void ReadRecord(const Json& j, T& record, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) detail::Mismatch(ctx, path, "an object", j);
    JsonReader reader(j, ctx, path);
    record.Reflect(reader);
    reader.Finish();
    if constexpr (requires { record.OnAfterDeserialize(); }) record.OnAfterDeserialize();
}

template <class T>
    requires ReadableRecord<T>
Json WriteRecord(const T& record) {
    JsonWriter writer;
    // Reflect only reads the fields here; it is non-const because readers share it
    const_cast<T&>(record).Reflect(writer);
    return std::move(writer.result());
}

template <class T>
    requires(ReadableRecord<T> && !std::is_base_of_v<Asset, T>)
struct FieldCodec<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx, const std::string& path) { ReadRecord(j, out, ctx, path); }
    static void Write(const T& v, Json& out) { out = WriteRecord(v); }
};

/// An owned record behind a pointer: created when absent, then overwritten in place.
template <class T>
    requires(ReadableRecord<T> && !std::is_base_of_v<Asset, T>)
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!out) out = std::make_shared<T>();
        ReadRecord(j, *out, ctx, path);
    }
    static void Write(const std::shared_ptr<T>& v, Json& out) {
        if (v)
            out = WriteRecord(*v);
        else
            out = nullptr;
    }
};

/// Entry points for stored documents: compact text with members in declaration order.
struct JsonSerializer {
    template <class T>
    static std::string ToJson(const T& record) {
        return WriteRecord(record).dump();
    }
    /// Overwrites `record` from `text`; throws SerializationError for text that is not JSON or
    /// does not fit the record. Unknown members are ignored.
    template <class T>
    static void FromJsonOverwrite(const std::string& text, T& record) {
        Json j = ParseJson(text);
        ReadContext ctx;
        ReadRecord(j, record, ctx, "");
    }
};

}  // namespace engine
