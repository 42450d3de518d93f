#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/AppendFile.h"
#include "services/sdk/SdkCall.h"

namespace arena {

/// The most recent calls of a stand-in, oldest first.
using SdkCallWindow = std::deque<SdkCall>;

/// The record of one stand-in client: every call is appended as one JSON line
/// {"service","call","name",["valueToSum",]"params"} to
/// "<persistent data folder>/analytics/<service>.jsonl", and the most recent `capacity` calls are
/// kept in memory for tests and tools. Parameters are written as {"key","type","value"} objects in
/// dictionary order, type one of int32, uint32, float, string;
/// an absent string (NullString) is typed string with the value null. The file is opened on the first
/// call and kept open, each line written as it comes; a change of data folder opens the new
/// folder's file at the next call. Only a real folder `analytics` and a regular file in it are
/// used: a link, device or pipe in their place is logged and left alone (nothing is written
/// through a link out of the data folder).
class SdkCallLog {
public:
    /// Calls kept in memory by default: enough for any test flow, small beside a long session.
    static constexpr size_t kDefaultCapacity = 1024;

    explicit SdkCallLog(std::string service, size_t capacity = kDefaultCapacity);

    /// Keeps the call (dropping the oldest beyond the capacity) and appends its line; a file that
    /// cannot be opened or written is logged as a warning once per file and the call is still kept
    /// in memory.
    void Record(std::string call, std::optional<std::string> name = std::nullopt,
                std::optional<SdkParams> params = std::nullopt,
                std::optional<float> valueToSum = std::nullopt);

    const std::string& service() const { return service_; }
    /// The most recent calls (at most capacity()), oldest first.
    const SdkCallWindow& calls() const { return calls_; }
    size_t capacity() const { return capacity_; }
    /// Every call recorded since construction, including those the window has dropped.
    size_t totalRecorded() const { return total_; }

    /// The log file of `service` in the current data folder.
    static std::filesystem::path FilePath(const std::string& service);
    /// The JSON text of one call, without the line end.
    static std::string ToJsonLine(const SdkCall& call);

private:
    void Append(const SdkCall& call);

    std::string service_;
    size_t capacity_;
    size_t total_ = 0;
    SdkCallWindow calls_;
    engine::AppendFile file_;
    std::filesystem::path openPath_;
    bool warned_ = false;
};

}  // namespace arena
