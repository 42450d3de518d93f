#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/sdk/SdkCall.h"

namespace arena {

/// The record of one stand-in client: every call is kept in memory and appended as one JSON
/// line {"service","call","name",["valueToSum",]"params"} to
/// "<persistent data folder>/analytics/<service>.jsonl". Parameters are written as
/// {"key","type","value"} objects in dictionary order, type one of int32, uint32, float, string;
/// an absent string (NullString) is typed string with the value null.
class SdkCallLog {
public:
    explicit SdkCallLog(std::string service);

    /// Keeps the call and appends its line; a file that cannot be written is logged as a warning
    /// and the call is still kept in memory.
    void Record(std::string call, std::optional<std::string> name = std::nullopt,
                std::optional<SdkParams> params = std::nullopt,
                std::optional<float> valueToSum = std::nullopt);

    const std::string& service() const { return service_; }
    /// Every call recorded so far, oldest first.
    const std::vector<SdkCall>& calls() const { return calls_; }

    /// The log file of `service` in the current data folder.
    static std::filesystem::path FilePath(const std::string& service);
    /// The JSON text of one call, without the line end.
    static std::string ToJsonLine(const SdkCall& call);

private:
    void Append(const SdkCall& call) const;

    std::string service_;
    std::vector<SdkCall> calls_;
};

}  // namespace arena
