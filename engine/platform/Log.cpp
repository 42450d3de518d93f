/*
 * Turns each message into one finished line, writes it to stderr and to the log file under a
 * single mutex, and hands the text to the listeners once that mutex is free. The three severities
 * share this path and differ only in their prefix. Changing the file or the stderr switch takes
 * the same mutex, so a change falls between two lines and cannot cut one in half.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/platform/ListenerList.h"

namespace engine {

namespace {

struct LogState {
    std::mutex sinkMutex;
    bool stderrEnabled = true;
    std::ofstream file;
    ListenerList<LogType, const std::string&> listeners;
};

LogState& State() {
    // never destroyed: worker threads and static destructors may still log during shutdown
    static LogState* state = new LogState();
    return *state;
}

std::string_view Prefix(LogType type) {
    switch (type) {
        case LogType::Info:
            return "";
        case LogType::Warning:
            return "Warning: ";
        case LogType::Error:
            return "Error: ";
    }
    return "";
}

void Write(LogType type, std::string_view message) {
    LogState& state = State();
    std::string text(message);
    std::string line;
    // The longest prefix, "Warning: ", has 9 characters and the newline adds 1, so the appends
    // below need no second allocation.
    line.reserve(text.size() + 10);
    line.append(Prefix(type)).append(text).push_back('\n');
    {
        std::lock_guard lock(state.sinkMutex);
        // one write per line so lines from different threads never interleave
        if (state.stderrEnabled) std::fwrite(line.data(), 1, line.size(), stderr);
        if (state.file.is_open()) {
            state.file.write(line.data(), static_cast<std::streamsize>(line.size()));
            // The state is never destroyed, so no destructor would write out buffered lines at
            // exit; each line is flushed at once.
            state.file.flush();
        }
    }
    // Runs outside the lock because the mutex is not recursive: a listener that logs or calls
    // SetFile would otherwise deadlock. With several threads, listeners may see messages in
    // another order than the file.
    state.listeners.Dispatch(type, text);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogType::Info, message);
}

void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}

void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}

int Log::Subscribe(Listener listener) {
    return State().listeners.Add(std::move(listener));
}

void Log::Unsubscribe(int id) {
    State().listeners.Remove(id);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.sinkMutex);
    state.stderrEnabled = enabled;
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& state = State();
    bool failed = false;
    {
        std::lock_guard lock(state.sinkMutex);
        if (state.file.is_open()) state.file.close();
        state.file.clear();
        // The old file is already closed here, so an empty path leaves the file copy off.
        if (file.empty()) return;
        // A folder that cannot be created is not reported by itself; the open below then fails and
        // gives the warning.
        std::error_code ignored;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ignored);
        state.file.open(file, std::ios::out | std::ios::app | std::ios::binary);
        // After a failure the stream stays closed, so the warning skips the file copy.
        failed = !state.file.is_open();
    }
    // reported after the lock is released because the warning goes through the same sinks
    if (failed) Warning("Log: cannot open the log file " + file.string());
}

}  // namespace engine
