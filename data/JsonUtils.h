#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/JsonReader.h"
#include "engine/reflect/SerializationError.h"

namespace arena {

/// JSON helpers of the framework: a reading layout, a bare-array reader, and the stored-document
/// form of records.
class JsonUtils {
public:
    /// A record with one list, the shape GetArray reads a bare array into.
    template <class T>
    struct Wrapper {
        std::vector<T> Array;

        template <class V>
        void Reflect(V& v) {
            v("Array", Array);
        }
    };

    /// `input` laid out for reading: one member or element per line, four spaces per nesting
    /// level, " : " between names and values; text inside quotes is kept as it is.
    static std::string FormatJson(const std::string& input);
    /// `str` repeated `count` times; "" for a count of 0 or less.
    static std::string Repeat(const std::string& str, int count);
    /// True when the characters right before position `index` of `str` (the input or the text
    /// being built) are an odd number of backslashes; positions past the end count from the end.
    static bool IsEscaped(std::string_view str, int index);

    /// The elements of a bare JSON array ("[1,2,3]"); throws SerializationError for text that is
    /// not an array of T.
    template <class T>
    static std::vector<T> GetArray(const std::string& json) {
        Wrapper<T> wrapper;
        engine::JsonSerializer::FromJsonOverwrite("{ \"Array\": " + json + "}", wrapper);
        return std::move(wrapper.Array);
    }

    /// The stored form of a record: compact JSON, members in declaration order, base fields
    /// first. Bytes that are not UTF-8 are written as U+FFFD, so a document is always writable.
    template <class T>
    static std::string ToJson(const T& record) {
        return engine::WriteRecord(record).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }

    /// Overwrites `record` in place from stored text (present members replace, absent ones stay,
    /// unknown ones are ignored). The text is first read into a fresh T, so a text that is not
    /// JSON or does not fit throws SerializationError with `record` untouched.
    template <class T>
    static void FromJsonOverwrite(const std::string& text, T& record) {
        engine::Json j = engine::ParseJson(text);
        {
            T scratch;
            engine::ReadContext ctx;
            engine::ReadRecord(j, scratch, ctx, "");
        }
        engine::ReadContext ctx;
        engine::ReadRecord(j, record, ctx, "");
    }

private:
    static inline const std::string Indent = "    ";
};

}  // namespace arena
