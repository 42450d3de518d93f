#include "engine/platform/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/platform/AppendFile.h"
#include "engine/platform/ListenerList.h"
#include "engine/platform/StackTrace.h"

namespace engine {

namespace {

struct LogState {
    std::mutex sinkMutex;
    bool stderrEnabled = true;
    std::atomic<bool> debugEnabled{false};
    AppendFile file;
    ListenerList<LogType, const std::string&> listeners;
    ListenerList<LogType, const std::string&, const std::string&> stackListeners;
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
        case LogType::Debug:
            return "Debug: ";
    }
    return "";
}

// never inlined: the stack trace leaves out a fixed number of frames, this one among them
[[gnu::noinline]] void Write(LogType type, std::string_view message) {
    LogState& state = State();
    std::string text(message);
    std::string line;
    line.reserve(text.size() + 10);
    line.append(Prefix(type)).append(text).push_back('\n');
    {
        std::lock_guard lock(state.sinkMutex);
        // one write per line so lines from different threads never interleave
        if (state.stderrEnabled) std::fwrite(line.data(), 1, line.size(), stderr);
        // a failed write is not logged: the warning would come back here; stderr still has the line
        if (state.file.isOpen()) state.file.Append(line);
    }
    state.listeners.Dispatch(type, text);
    if (!state.stackListeners.Empty()) {
        // leaves out Write and the Info/Warning/Error entry: the trace starts at the caller
        const std::string trace = CurrentStackTrace(2);
        state.stackListeners.Dispatch(type, text, trace);
    }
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

void Log::Debug(std::string_view message) {
    if (State().debugEnabled.load(std::memory_order_relaxed)) Write(LogType::Debug, message);
}

void Log::SetDebugEnabled(bool enabled) {
    State().debugEnabled.store(enabled, std::memory_order_relaxed);
}

bool Log::DebugEnabled() {
    return State().debugEnabled.load(std::memory_order_relaxed);
}

int Log::Subscribe(Listener listener) {
    return State().listeners.Add(std::move(listener));
}

void Log::Unsubscribe(int id) {
    State().listeners.Remove(id);
}

int Log::SubscribeWithStack(StackListener listener) {
    return State().stackListeners.Add(std::move(listener));
}

void Log::UnsubscribeWithStack(int id) {
    State().stackListeners.Remove(id);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.sinkMutex);
    state.stderrEnabled = enabled;
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& state = State();
    std::string problem;
    {
        std::lock_guard lock(state.sinkMutex);
        state.file.Close();
        if (file.empty()) return;
        std::error_code ignored;
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ignored);
        if (!state.file.Open(file, &problem) && problem.empty()) problem = file.string() + " cannot be opened";
    }
    // reported after the lock is released because the warning goes through the same sinks
    if (!problem.empty()) Warning("Log: the log file is not used: " + problem);
}

}  // namespace engine
