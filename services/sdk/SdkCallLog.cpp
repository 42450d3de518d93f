#include "services/sdk/SdkCallLog.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace arena {

namespace {

// A float widened to double prints as 0.10000000149011612; going through the shortest float
// text keeps the value readable and still reads back as the same float.
double ReadableFloat(float value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof(text), value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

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

SdkCallLog::SdkCallLog(std::string service) : service_(std::move(service)) {}

void SdkCallLog::Record(std::string call, std::optional<std::string> name,
                        std::optional<SdkParams> params, std::optional<float> valueToSum) {
    SdkCall entry{service_, std::move(call), std::move(name), valueToSum, std::move(params)};
    Append(entry);
    calls_.push_back(std::move(entry));
}

std::filesystem::path SdkCallLog::FilePath(const std::string& service) {
    return engine::Application::persistentDataPath() / "analytics" / (service + ".jsonl");
}

std::string SdkCallLog::ToJsonLine(const SdkCall& call) {
    nlohmann::ordered_json line;
    line["service"] = call.service;
    line["call"] = call.call;
    line["name"] = call.name ? nlohmann::ordered_json(*call.name) : nlohmann::ordered_json(nullptr);
    if (call.valueToSum) line["valueToSum"] = ReadableFloat(*call.valueToSum);
    if (call.params) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [key, value] : *call.params) list.push_back(ParamToJson(key, value));
        line["params"] = std::move(list);
    } else {
        line["params"] = nullptr;
    }
    // names and values come from game data; broken UTF-8 must not stop the line being written
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SdkCallLog::Append(const SdkCall& call) const {
    std::filesystem::path file = FilePath(service_);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out << ToJsonLine(call) << '\n';
    if (!out) {
        engine::Log::Warning("SdkCallLog: could not append to " + file.string() +
                             (error ? " (" + error.message() + ")" : std::string()));
    }
}

}  // namespace arena
