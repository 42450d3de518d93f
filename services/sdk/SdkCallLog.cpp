#include "services/sdk/SdkCallLog.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/OwnedFolder.h"

namespace arena {

namespace {

// A float widened to double prints as 0.10000000149011612; going through the shortest float
// text keeps the value readable and still reads back as the same float.
double ReadableFloat(float value) {
    char text[64];
    // The shortest text of a float is far below 64 characters, which leaves room for the
    // terminator that strtod needs. For 0.1f the text is "0.1", and parsing it gives the double
    // that prints as 0.1.
    auto result = std::to_chars(text, text + sizeof(text), value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// An int32 5 under "level" becomes {"key":"level","type":"int32","value":5}. Because each
// parameter is an object in a list, repeated keys all survive.
nlohmann::ordered_json ParamToJson(const std::string& key, const SdkValue& value) {
    nlohmann::ordered_json entry;
    entry["key"] = key;
    std::visit(
        [&entry](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) {
                entry["type"] = "int32";
                entry["value"] = v;
            } else if constexpr (std::is_same_v<V, uint32_t>) {
                entry["type"] = "uint32";
                entry["value"] = v;
            } else if constexpr (std::is_same_v<V, float>) {
                entry["type"] = "float";
                entry["value"] = ReadableFloat(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                entry["type"] = "string";
                entry["value"] = v;
            } else {
                entry["type"] = "string";
                entry["value"] = nullptr;
            }
        },
        value);
    return entry;
}

}  // namespace

// A capacity of 0 is raised to 1, so the latest call stays in memory.
SdkCallLog::SdkCallLog(std::string service, size_t capacity)
    : service_(std::move(service)), capacity_(capacity > 0 ? capacity : 1) {}

void SdkCallLog::Record(std::string call, std::optional<std::string> name,
                        std::optional<SdkParams> params, std::optional<float> valueToSum) {
    SdkCall entry{service_, std::move(call), std::move(name), valueToSum, std::move(params)};
    // The line is written before the entry is moved into the window, since the move would leave
    // its strings empty or unspecified.
    Append(entry);
    ++total_;
    calls_.push_back(std::move(entry));
    while (calls_.size() > capacity_) calls_.pop_front();
}

std::filesystem::path SdkCallLog::FilePath(const std::string& service) {
    return engine::Application::persistentDataPath() / "analytics" / (service + ".jsonl");
}

std::string SdkCallLog::ToJsonLine(const SdkCall& call) {
    // The ordered JSON type keeps keys in insertion order, so the assignments below fix the field
    // order of the line.
    nlohmann::ordered_json line;
    line["service"] = call.service;
    line["call"] = call.call;
    line["name"] = call.name ? nlohmann::ordered_json(*call.name) : nlohmann::ordered_json(nullptr);
    // Without a value the key is left out, whereas a missing name or missing params is written as
    // null.
    if (call.valueToSum) line["valueToSum"] = ReadableFloat(*call.valueToSum);
    if (call.params) {
        // Created as an array so that an empty dictionary is written as [], distinct from the null
        // of an absent one.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [key, value] : *call.params) list.push_back(ParamToJson(key, value));
        line["params"] = std::move(list);
    } else {
        line["params"] = nullptr;
    }
    // names and values come from game data; broken UTF-8 must not stop the line being written
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SdkCallLog::Append(const SdkCall& call) {
    std::filesystem::path file = FilePath(service_);
    std::string problem;
    if (file != openPath_ || !file_.isOpen()) {
        file_.Close();
        // a file that keeps failing is warned about once, a new folder's file afresh
        if (file != openPath_) warned_ = false;
        openPath_ = file;
        const engine::OwnedFolder data(engine::Application::persistentDataPath());
        const std::filesystem::path relative = std::filesystem::path("analytics") / file.filename();
        if (data.MakeFolders("analytics", &problem)) {
            const engine::OwnedFolder::Kind kind = data.Inspect(relative, &problem);
            if (kind == engine::OwnedFolder::Kind::Folder) problem = file.string() + " is a folder";
            if (kind == engine::OwnedFolder::Kind::Absent || kind == engine::OwnedFolder::Kind::RegularFile)
                file_.Open(file, &problem);
        }
    }
    // one line at a time reaches the file, so a crash loses at most the line being written
    if (file_.isOpen() && !file_.Append(ToJsonLine(call) + '\n', &problem)) file_.Close();
    if (!file_.isOpen()) {
        if (!warned_) {
            engine::Log::Warning("SdkCallLog: could not append to " + file.string() +
                                 (problem.empty() ? std::string() : " (" + problem + ")"));
        }
        // tried again at the next call: the folder may become usable
        warned_ = true;
    }
}

}  // namespace arena
