/*
 * Lets a test read back what the engine logged: construction subscribes a callback that appends to
 * a list, the queries scan that list from the start, and destruction ends the subscription and
 * turns stderr output on.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace testsupport {

/// Records every log line, debug lines included, while alive and keeps stderr quiet.
class LogCapture {
public:
    LogCapture() : debugBefore_(engine::Log::DebugEnabled()) {
        engine::Log::SetStderrEnabled(false);
        engine::Log::SetDebugEnabled(true);
        // The callback holds this object's address, so the object must stay in place until the
        // destructor unsubscribes.
        id_ = engine::Log::Subscribe([this](engine::LogType type, const std::string& message) {
            lines.push_back({type, message});
        });
    }
    ~LogCapture() {
        // Unsubscribing comes first, so the list gets no lines while the switches change.
        engine::Log::Unsubscribe(id_);
        engine::Log::SetDebugEnabled(debugBefore_);
        engine::Log::SetStderrEnabled(true);
    }
    bool Contains(const std::string& fragment) const {
        for (const auto& l : lines)
            if (l.message.find(fragment) != std::string::npos) return true;
        return false;
    }
    int Count(engine::LogType type) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.type == type) ++n;
        return n;
    }

    struct Line {
        engine::LogType type;
        std::string message;
    };
    std::vector<Line> lines;

private:
    int id_ = 0;
    bool debugBefore_ = false;
};

}  // namespace testsupport
