#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info, Warning, Error, Debug };

/// The process-wide log: each message becomes one plain line on stderr (and in the log file when
/// one is set), then the log-message event is raised on the calling thread. Safe to call from any
/// thread.
class Log {
public:
    using Listener = std::function<void(LogType, const std::string& message)>;
    /// The same event with the logging thread's stack trace (CurrentStackTrace, may be empty).
    using StackListener =
        std::function<void(LogType, const std::string& message, const std::string& stackTrace)>;

    /// Writes "message".
    static void Info(std::string_view message);
    /// Writes "Warning: message".
    static void Warning(std::string_view message);
    /// Writes "Error: message".
    static void Error(std::string_view message);
    /// Writes "Debug: message" and raises the event, but only while debug lines are on (off by
    /// default): detail a developer asks for, such as whole stored documents.
    static void Debug(std::string_view message);
    /// Turns debug lines on or off for every sink.
    static void SetDebugEnabled(bool enabled);
    static bool DebugEnabled();

    /// Subscribes to the log-message event (the message without its prefix); returns the id for
    /// Unsubscribe. Listeners may subscribe and unsubscribe while the event is being raised.
    static int Subscribe(Listener listener);
    /// Stops the listener with this id; it is not called again once this returns.
    static void Unsubscribe(int id);
    /// Subscribes to the event with its stack trace. The trace is only taken while at least one
    /// such listener is subscribed (it costs far more than the line).
    static int SubscribeWithStack(StackListener listener);
    /// Stops a SubscribeWithStack listener; it is not called again once this returns.
    static void UnsubscribeWithStack(int id);

    /// Turns the stderr copy on or off (on by default); the file and the listeners are unaffected.
    static void SetStderrEnabled(bool enabled);
    /// Also appends every line to this file (its folder is created); an empty path stops the file
    /// copy. A file that cannot be opened, or whose name holds a link, device or pipe instead of a
    /// regular file, is reported as a warning and not used (nothing is written through a link).
    static void SetFile(const std::filesystem::path& file);
};

}  // namespace engine
