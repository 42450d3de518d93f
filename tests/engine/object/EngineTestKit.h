#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::test {

/// Collects the error lines logged while it lives and keeps them off stderr.
class LogCapture {
public:
    LogCapture() {
        Log::SetStderrEnabled(false);
        id_ = Log::Subscribe([this](LogType type, const std::string& message) {
            if (type == LogType::Error) errors_.push_back(message);
        });
    }
    ~LogCapture() {
        Log::Unsubscribe(id_);
        Log::SetStderrEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& errors() const { return errors_; }
    /// True when some error line contains every one of `parts`.
    bool HasError(std::initializer_list<std::string> parts) const {
        return std::any_of(errors_.begin(), errors_.end(), [&](const std::string& line) {
            return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) {
                return line.find(p) != std::string::npos;
            });
        });
    }

private:
    int id_ = 0;
    std::vector<std::string> errors_;
};

/// An ordered record of what the objects under test did ("Probe.Awake", "frame 2: Update").
class Journal {
public:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void Add(std::string line) { lines().push_back(std::move(line)); }
    static void Clear() { lines().clear(); }
    /// Lines that start with `prefix`, in order.
    static std::vector<std::string> With(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    static size_t Count(const std::string& line) {
        return static_cast<size_t>(std::count(lines().begin(), lines().end(), line));
    }
    /// Index of the first occurrence, or -1.
    static int IndexOf(const std::string& line) {
        auto it = std::find(lines().begin(), lines().end(), line);
        return it == lines().end() ? -1 : static_cast<int>(it - lines().begin());
    }
};

/// Clears the journal around each test.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { Journal::Clear(); }
    void TearDown() override { Journal::Clear(); }
};

}  // namespace engine::test
