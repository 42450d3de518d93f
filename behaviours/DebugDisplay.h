#pragma once

#include <cstddef>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/platform/Log.h"

namespace arena {

/// An on-screen log of every message the application logs, newest first, in an editable
/// multi-line text area over the top half of the screen (x = 10, y = 10 from the top left,
/// screen width - 20 wide). While enabled it listens to the log's message event with its stack
/// trace and draws the area in every immediate-mode pass; disabled, it does neither. The text
/// (myLog) belongs to the class: every instance shows and extends the same one. Messages may
/// come from any thread; myLog is only touched under a lock.
class DebugDisplay : public engine::Behaviour {
public:
    const char* TypeName() const override { return "DebugDisplay"; }

    /// The longest myLog kept, in characters (code points): the oldest text beyond is dropped.
    static constexpr std::size_t kMaxLogCharacters = 50000;

    /// A copy of the class-level log; empty when the class is first used.
    static std::string myLog();
    static void set_myLog(std::string value);

    std::string output;  ///< the last message
    std::string stack;   ///< the last message's stack trace

    /// The log-message handler: keeps the message and its trace, and puts
    /// "message\ntrace\n" in front of myLog, then cuts myLog to its first kMaxLogCharacters.
    /// The log type is not shown.
    void Log(const std::string& logString, const std::string& stackTrace, engine::LogType type);

    /// `previous` with "message\ntrace\n" in front, cut to its first `maxCharacters` code
    /// points (never inside one).
    static std::string Prepended(const std::string& previous, const std::string& message, const std::string& trace,
                                 std::size_t maxCharacters = kMaxLogCharacters);

    template <class V>
    void Reflect(V&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Stop();
    int logSubscription_ = 0;
    int drawId_ = 0;
};

}  // namespace arena
