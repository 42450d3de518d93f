#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace arena {

/// `stackarena events check [DIR]`: `args` starts with "check".
///
/// Checks every back-end log in DIR (by default the data folder's `analytics/`: `dataDir`
/// when given, else the per-user one), i.e. each regular file `<service>.jsonl` there, against
/// the event catalogue the game sends from (AnalyticsLogCheck). Other files are passed over; a
/// `.jsonl` of a service this build does not know is a problem. Reads only.
///
/// Prints one line per problem to `out`, "file:line: event: what is wrong", then one summary
/// line naming the folder. Returns 0 when clean, 1 with problems, 2 after one line on `err` for
/// bad usage, a folder that cannot be read or holds no back-end log, or a log that cannot be
/// read (the others are still checked and printed).
int RunEventsCheckCommand(const std::vector<std::string>& args, const std::optional<std::filesystem::path>& dataDir,
                          std::ostream& out, std::ostream& err);

}  // namespace arena
