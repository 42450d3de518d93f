/*
 * Checks the analytics logs of one folder and turns the findings into an exit code. The folder's
 * `.jsonl` files are gathered and sorted first; then each is checked under the service name taken
 * from its file stem. Findings go to `out`, while anything that could not be examined is named on
 * `err`.
 */
#include "app/commands/EventsCheckCommand.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/platform/Application.h"
#include "services/analytics/AnalyticsLogCheck.h"

namespace arena {

namespace {

constexpr int CLEAN = 0;
constexpr int PROBLEMS = 1;
constexpr int UNUSABLE = 2;

constexpr const char* kUsage = "usage: stackarena [--data-dir DIR] events check [FOLDER]";

}  // namespace

int RunEventsCheckCommand(const std::vector<std::string>& args, const std::optional<std::filesystem::path>& dataDir,
                          std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    if (args.empty() || args.front() != "check" || args.size() > 2) {
        err << "stackarena: " << kUsage << "\n";
        return UNUSABLE;
    }
    fs::path folder;
    if (args.size() == 2) folder = args[1];
    else if (dataDir) folder = *dataDir / "analytics";
    else folder = engine::Application::persistentDataPath() / "analytics";

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        err << "stackarena: events check: " << folder.string() << " is not a folder\n";
        return UNUSABLE;
    }
    std::vector<fs::path> logs;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".jsonl") continue;
        // Kept apart from `ec`, which the loop condition reads: a failed type query passes over
        // one entry and does not end the listing as a folder error.
        std::error_code kindError;
        // a link or device in the folder is no log the game wrote (it writes through none)
        if (!it->is_regular_file(kindError) || it->is_symlink(kindError)) {
            err << "stackarena: events check: " << it->path().string() << " is not a regular file, passed over\n";
            continue;
        }
        logs.push_back(it->path());
    }
    // A listing that broke off is given up as a whole, so a partial set of logs is never reported
    // as the folder's result.
    if (ec) {
        err << "stackarena: events check: cannot read the folder " << folder.string() << " (" << ec.message()
            << ")\n";
        return UNUSABLE;
    }
    if (logs.empty()) {
        err << "stackarena: events check: " << folder.string() << " holds no back-end log (<service>.jsonl)\n";
        return UNUSABLE;
    }
    std::sort(logs.begin(), logs.end());

    size_t problems = 0;
    bool unreadable = false;
    for (const fs::path& log : logs) {
        const std::string service = log.stem().string();
        std::vector<AnalyticsLogProblem> found;
        if (!AnalyticsLogCheck::KnownService(service)) {
            found.push_back({1, "-", "not the log of a back-end this build knows (appevents, metrics, engine)"});
        } else {
            std::ifstream in(log, std::ios::binary);
            if (in) found = AnalyticsLogCheck::Check(service, in);
            // Reading to the end normally sets the stream's eof and fail bits, so only a failed
            // open or a real I/O error (bad) counts as unreadable.
            if (!in.is_open() || in.bad()) {
                err << "stackarena: events check: cannot read " << log.string() << "\n";
                unreadable = true;
            }
        }
        for (const AnalyticsLogProblem& p : found)
            out << log.string() << ":" << p.line << ": " << p.event << ": " << p.what << "\n";
        problems += found.size();
    }
    const std::string logCount = std::to_string(logs.size()) + (logs.size() == 1 ? " log" : " logs");
    if (problems == 0) out << "events check: clean, " << logCount << " in " << folder.string() << "\n";
    else out << "events check: " << problems << (problems == 1 ? " problem" : " problems") << " in " << logCount
             << " in " << folder.string() << "\n";
    // Decided after all logs are printed, and it outranks the problem count: 4 problems in one log
    // and another that cannot be opened give 2, not 1.
    if (unreadable) return UNUSABLE;
    return problems ? PROBLEMS : CLEAN;
}

}  // namespace arena
