/*
 * Plays matches in child processes and turns the report of each one into a row. The loop in
 * MatchWorkers::Play fills free slots through `launch`, polls for a child that has ended and hands
 * it to `collect`, which reads the report or the log and then deletes the child's folder. The two
 * lambdas and the loop share `running` (by process id), `finished` (by job position) and
 * `outcome.failures`. A recorded failure or a set gInterrupted stops further launches, and the
 * loop normally ends once `running` is empty. It all happens on the calling thread, so only the
 * signal handler can change state in between.
 */
#include "app/balance/MatchWorkers.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

// POSIX leaves this declaration to the program. It is handed to posix_spawn, so the workers
// inherit this process's environment.
extern char** environ;

namespace arena {

namespace {

// Of a type that a signal handler may write. `collect` sets it too, when a worker died of SIGINT.
volatile sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) { gInterrupted = 1; }

/// SIGINT caught for the lifetime of the object, the previous handling put back after.
class InterruptGuard {
public:
    // The flag is cleared before the handler goes in; the other way round, a Ctrl-C arriving
    // between the two steps would be wiped out. The flag is shared by the whole process, so two
    // guards must not be alive at once.
    InterruptGuard() {
        gInterrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptGuard() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction previous_ {};
};

// A file that cannot be opened gives an empty string, not an error. For a report that is enough:
// parsing empty text throws, and `collect` records the failure.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(const BalanceJob::Match& m) {
    return "level " + std::to_string(m.levelIndex) + " bots " + std::to_string(m.bots) + " seed " +
           std::to_string(m.seed);
}

/// The worker's own error lines (they start with the program's name), else its last line.
std::string WorkerReason(const std::filesystem::path& log) {
    std::istringstream lines(ReadWhole(log));
    std::string line, last, reasons;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        last = line;
        // rfind with position 0 tests the start of the line only. The prefix is 12 characters
        // long, so substr(12) leaves the bare message; several messages are joined with "; ".
        if (line.rfind("stackarena: ", 0) == 0) reasons += (reasons.empty() ? "" : "; ") + line.substr(12);
    }
    return reasons.empty() ? last : reasons;
}

// Rounds to the nearest second and treats a negative time as 0: 75.6 becomes 76 and prints "1:16",
// 3725 prints "1:02:05".
std::string Clock(double seconds) {
    const long s = static_cast<long>(std::max(0.0, seconds) + 0.5);
    char text[32];
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// Show may be called as often as the caller likes: it decides itself whether enough has changed or
// enough time has passed to print again.
class Progress {
public:
    Progress(std::ostream& out, bool terminal, size_t total)
        : out_(out), terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()) {}

    void Show(size_t done, bool final = false) {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // The average over the whole run so far, not a recent speed: 20 of 100 matches after 10 s
        // is 2/s, which leaves 80 / 2 = 40 s, "0:40 left". With nothing finished there is no rate,
        // hence the "--:--" placeholder.
        const double rate = elapsed > 0.0 ? static_cast<double>(done) / elapsed : 0.0;
        const std::string left =
            rate > 0.0 ? Clock(static_cast<double>(total_ - done) / rate) + " left" : std::string("--:-- left");
        char figures[96];
        std::snprintf(figures, sizeof figures, "%zu/%zu matches  %.2f/s  %s", done, total_, rate, left.c_str());
        if (terminal_) {
            // Play calls this after every 2 ms pause, so an unchanged count is redrawn at most
            // every 200 ms, while a new count is drawn at once.
            if (!final && now - shown_ < std::chrono::milliseconds(200) && done == lastDone_) return;
            constexpr int kBar = 30;
            // Whole-number division rounds down: 25 of 100 fills 30 * 25 / 100 = 7 cells. An empty
            // job would divide by zero, so it gets a full bar.
            const int filled = total_ ? static_cast<int>(kBar * done / total_) : kBar;
            // The carriage return rewrites the same line, and the trailing blanks cover what a
            // slightly longer earlier text left behind.
            out_ << "\r[" << std::string(filled, '#') << std::string(kBar - filled, '.') << "] " << figures << "   ";
            if (final) out_ << "\n";
            out_.flush();
        } else {
            // a line at every tenth of the run and at least every 30 s, not one per match
            const size_t tenth = std::max<size_t>(1, total_ / 10);
            // Compares which tenth the old and new counts fall in. With 50 matches a tenth is 5,
            // so going from 4 to 5 moves from 0 to 1 and prints; below 20 matches a tenth is 1 and
            // every new count prints.
            const bool step = done / tenth != lastDone_ / tenth;
            if (!final && !step && now - shown_ < std::chrono::seconds(30)) return;
            // The closing call would otherwise repeat the line already printed for the same count.
            if (final && done == lastDone_ && shownOnce_) return;
            out_ << "balance: " << figures << "\n";
            out_.flush();
            shownOnce_ = true;
        }
        // Reached only when something was printed, so both time limits above run from the last
        // output and not from the last call.
        shown_ = now;
        lastDone_ = done;
    }

private:
    std::ostream& out_;
    bool terminal_;
    size_t total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point shown_{};
    // A count no run reaches, so the first Show(0) always differs from it and prints.
    size_t lastDone_ = static_cast<size_t>(-1);
    bool shownOnce_ = false;
};

struct Running {
    BalanceJob::Match match;
    std::filesystem::path folder;
};

}  // namespace

MatchWorkers::Outcome MatchWorkers::Play(const Options& options, const BalanceJob& job,
                                         const std::vector<BalanceJob::Match>& matches, std::ostream& progressOut) {
    Outcome outcome;
    InterruptGuard guard;
    const auto start = std::chrono::steady_clock::now();
    Progress progress(progressOut, options.terminal, matches.size());
    std::map<pid_t, Running> running;
    std::map<int, BalanceRow> finished;
    size_t next = 0;
    char matchTime[32];
    // Nine significant digits are enough for a float to survive the trip through text unchanged.
    std::snprintf(matchTime, sizeof matchTime, "%.9g", static_cast<double>(job.matchTime));

    // Returns false after adding a line to `outcome.failures`, and that line is what keeps the
    // main loop from launching more.
    auto launch = [&](const BalanceJob::Match& m) -> bool {
        const std::filesystem::path folder = options.scratch / ("match-" + std::to_string(m.position));
        std::error_code ec;
        std::filesystem::create_directories(folder / "data", ec);
        if (ec) {
            outcome.failures.push_back(Describe(m) + ": cannot make the worker's folder " + folder.string() + ": " +
                                       ec.message());
            return false;
        }
        std::vector<std::string> args = {options.program.string(),
                                         "--headless",
                                         "--matches", "1",
                                         "--level", std::to_string(m.levelIndex),
                                         "--bots", std::to_string(m.bots),
                                         "--seed", std::to_string(m.seed),
                                         "--match-time", matchTime,
                                         "--player", job.player,
                                         "--data-dir", (folder / "data").string(),
                                         "--report", (folder / "report.json").string(),
                                         "--assets", options.assets.string()};
        // `argv` points into the strings of `args`, so `args` must not change from here until the
        // spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (folder / "log.txt").string();
        // The order matters: standard output is opened on the log first, then standard error is
        // made a duplicate of it, so both write to one file through one shared offset.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns the error number instead of setting errno, and it does not search
        // PATH. The worker stays in this process group and a caught SIGINT goes back to its
        // default there, so Ctrl-C in a terminal reaches the workers directly as well.
        const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            outcome.failures.push_back(Describe(m) + ": cannot start " + options.program.string() + ": " +
                                       std::strerror(error));
            return false;
        }
        running[pid] = Running{m, folder};
        return true;
    };

    auto collect = [&](const Running& r, int status) {
        const std::filesystem::path report = r.folder / "report.json";
        // A worker killed by Ctrl-C may be collected before this process has noticed the signal
        // itself. Setting the flag here makes it count as an interruption and not as a failure.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) gInterrupted = 1;
        if (gInterrupted && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            // stopped with the run: nothing to report
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                      : std::string("signal ") + strsignal(WTERMSIG(status));
            outcome.failures.push_back(Describe(r.match) + ": the worker ended with " + how + ": " +
                                       WorkerReason(r.folder / "log.txt"));
        } else {
            // A missing key or a wrong type throws a json exception, just as broken text does. The
            // row is stored only after its last field was read, so an incomplete report leaves a
            // failure and no row.
            try {
                const auto doc = nlohmann::json::parse(ReadWhole(report));
                const auto& m = doc.at("matches").at(0);
                BalanceRow row;
                row.levelIndex = m.at("levelIndex").get<int>();
                row.levelName = m.at("level").get<std::string>();
                row.bots = r.match.bots;
                row.seed = r.match.seed;
                row.player = job.player;
                row.result = m.at("result").get<std::string>();
                row.knockOuts = m.at("knockOuts").get<int>();
                row.gameTime = BalanceRow::RoundGameTime(m.at("matchSeconds").get<double>());
                row.stateHash = m.at("hash").get<std::string>();
                finished[r.match.position] = row;
            } catch (const nlohmann::json::exception& e) {
                outcome.failures.push_back(Describe(r.match) + ": the worker's report " + report.string() +
                                           " cannot be read: " + e.what());
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(r.folder, ec);
    };

    const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
    progress.Show(0);
    bool stopping = false;
    while (true) {
        // Tops up to `jobs` workers. Once a failure or an interruption is recorded this loop does
        // nothing more, while the code below keeps collecting those still playing.
        while (!gInterrupted && outcome.failures.empty() && next < matches.size() && running.size() < jobs)
            if (!launch(matches[next++])) break;
        if (running.empty()) break;
        // `stopping` makes sure SIGTERM is sent once per worker, not on every turn while they shut
        // down.
        if (gInterrupted && !stopping) {
            for (const auto& [pid, r] : running) kill(pid, SIGTERM);
            stopping = true;
        }
        int status = 0;
        struct rusage usage {};
        // WNOHANG keeps the loop free to notice an interruption and redraw the progress. wait4 is
        // used because it also gives the resource usage of the one child it collected. It takes
        // any child of the process, so an id not in `running` is skipped.
        const pid_t pid = wait4(-1, &status, WNOHANG, &usage);
        if (pid > 0) {
            auto it = running.find(pid);
            if (it == running.end()) continue;
            outcome.peakWorkerKiB = std::max(outcome.peakWorkerKiB, static_cast<long>(usage.ru_maxrss));
            collect(it->second, status);
            // Erased only after `collect`, which works on a reference into this entry.
            running.erase(it);
            progress.Show(finished.size());
        } else if (pid < 0 && errno != EINTR) {
            break;
        } else {
            // nothing ended yet: look again shortly (a signal cuts the pause short)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            progress.Show(finished.size());
        }
    }
    progress.Show(finished.size(), true);
    outcome.interrupted = gInterrupted != 0;
    // The map is sorted by position, so the rows come out in job order whichever worker ended
    // first.
    for (auto& [position, row] : finished) outcome.rows.push_back(std::move(row));
    outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return outcome;
}

}  // namespace arena
