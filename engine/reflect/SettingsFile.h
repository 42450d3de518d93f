#pragma once

#include <string>
#include <vector>

#include "engine/reflect/JsonReader.h"

namespace engine {

/// The "notes" member of a settings file: a string or a list of strings for whoever edits the
/// file, read only to check its type.
struct SettingsNotes {
    std::vector<std::string> lines;
};

template <>
struct FieldCodec<SettingsNotes> {
    static void Read(const Json& j, SettingsNotes& out, ReadContext& ctx, const std::string& path) {
        if (j.is_string()) {
            out.lines = {j.get<std::string>()};
            return;
        }
        if (!j.is_array()) detail::Mismatch(ctx, path, "a string or a list of strings", j);
        FieldCodec<std::vector<std::string>>::Read(j, out.lines, ctx, path);
    }
    static void Write(const SettingsNotes& v, Json& out) {
        FieldCodec<std::vector<std::string>>::Write(v.lines, out);
    }
};

/// Reads a project settings document (the tag list, physics, navigation, the scene list, an
/// animator controller) into a fresh record, strictly: a member the record does not list, a
/// value of the wrong type or a broken rule throws SerializationError
/// "<file>: field '<member>': <problem>".
template <class T>
requires ReadableRecord<T> T ReadSettings(const Json& document, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    ctx.strict = true;
    ctx.unknownProblem = "unknown member";
    T record;
    ReadRecord(document, record, ctx, "");
    return record;
}

/// ReadSettings from JSON text; text that is not JSON is "<file>: not valid JSON: ...".
template <class T>
requires ReadableRecord<T> T ReadSettingsText(const std::string& text, const std::string& file) {
    return ReadSettings<T>(ParseJson(text, file), file);
}

}  // namespace engine
