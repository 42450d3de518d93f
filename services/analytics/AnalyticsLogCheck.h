#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// One fault of a back-end log: the line (from 1), the event it concerns ("-" when the line
/// names none it could read; a name that is not plain printable text is shown JSON-quoted) and
/// what is wrong. Values taken from the log are shown JSON-quoted, so no control character of
/// the log reaches the reader's terminal.
struct AnalyticsLogProblem {
    size_t line = 0;
    std::string event;
    std::string what;

    bool operator==(const AnalyticsLogProblem&) const = default;
};

/// Checks the call logs the local stand-ins write (SdkCallLog, one JSON object a line) against
/// AnalyticsCatalogue, the table the game sends its events from, and against the back-ends
/// that translate them:
/// - "metrics" gets every event with its parameters: the name, the parameter set in the
///   table's order, each value's kind, the value rules (a level from 1; a finish's result and
///   its progress as one of the table's outcomes; a non-negative "time" that is not a wrapped
///   negative span; an ad event's type, placement and result as one of the ad operations; the
///   connection flag 0 or 1; "inapp_type" cut from "inapp_id"), and the sequence rules (a
///   finish follows a start of the same level, once; the start after a win is one level
///   higher);
/// - "appevents" and "engine" take names only and are checked for names only ("appevents"
///   with ":" written as "_", plus the registration and tutorial notices, the registration at
///   most once per install, i.e. per log).
/// Any text is input: a line that is not JSON, too long or too deeply nested is a problem of
/// its own, and checking goes on with the next line.
class AnalyticsLogCheck {
public:
    /// A longer line is reported and skipped without being held in memory whole.
    static constexpr size_t kMaxLineBytes = 1 << 20;

    /// The services whose logs can be checked: "appevents", "metrics", "engine" (the file
    /// name of a log is the service and ".jsonl").
    static bool KnownService(std::string_view service);

    /// Reads `in` to its end as the log of `service` (a known one) and returns its problems
    /// in line order. Whether reading failed is left for the caller to see on `in` (bad()).
    static std::vector<AnalyticsLogProblem> Check(std::string_view service, std::istream& in);
};

}  // namespace arena
