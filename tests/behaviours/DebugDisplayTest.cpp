/*
 * Checks a log display on two levels: first the static text function that puts a new entry on top
 * and cuts the result, then a live component that hears the engine's log. The text is static and
 * outlives any one component, so the fixture clears it before the component exists and again after
 * the engine is gone. Messages go in through the engine's Log and are read back from the shared
 * text, the component's last message and its trace.
 */
#include "behaviours/DebugDisplay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace arena {
namespace {

TEST(DebugDisplayLog, NewEntriesGoOnTopAndTheCutDropsTheOldestTextWholeCharactersOnly) {
    struct Case {
        const char* label;
        std::string previous, message, trace;
        std::size_t max;
        std::string expected;
    };
    const std::string e = "\xC3\xA9";  // one character, two bytes
    // An entry is message, newline, trace, newline, then the previous text. With a limit of 5,
    // "m\n\nabc" has 6 characters and loses the "c".
    const Case cases[] = {
        {"first entry", "", "hello", "at main", 100, "hello\nat main\n"},
        {"newest first", "old\nt1\n", "new", "t2", 100, "new\nt2\nold\nt1\n"},
        {"no trace", "", "m", "", 100, "m\n\n"},
        {"exactly the limit stays", "ab", "m", "", 5, "m\n\nab"},
        {"one over drops the oldest character", "abc", "m", "", 5, "m\n\nab"},
        {"the new entry alone is cut from its end", "old", "message", "", 3, "mes"},
        {"counted in characters, never cut inside one", e + e + e, "ab", "", 6, "ab\n\n" + e + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DebugDisplay::Prepended(c.previous, c.message, c.trace, c.max), c.expected);
    }
}

class DebugDisplayOnObject : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        DebugDisplay::set_myLog("");
        display_ = engine::GameObject::Create("Log")->AddComponent<DebugDisplay>();
    }
    // The engine goes first, while stderr is still off, so text logged during its teardown is
    // cleared as well.
    void TearDown() override {
        engine_.reset();
        DebugDisplay::set_myLog("");
        engine::Log::SetStderrEnabled(true);
    }
    static bool Shows(const std::string& message) { return DebugDisplay::myLog().find(message) != std::string::npos; }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    DebugDisplay* display_ = nullptr;
};

TEST_F(DebugDisplayOnObject, ListensOnlyWhileEnabledAndKeepsTheLastMessageWithItsTrace) {
    engine::Log::Warning("while on");
    EXPECT_TRUE(Shows("while on\n"));
    EXPECT_EQ(display_->output, "while on") << "the log type's prefix is not part of the message";
#if defined(__GLIBC__)
    EXPECT_NE(display_->stack.find('\n'), std::string::npos) << "no stack trace came with the message";
    // Equality with the whole text also shows that nothing else was logged since SetUp.
    EXPECT_EQ(DebugDisplay::myLog(), "while on\n" + display_->stack + "\n");
#endif

    display_->set_enabled(false);
    engine::Log::Info("while off");
    EXPECT_FALSE(Shows("while off"));
    EXPECT_EQ(display_->output, "while on");

    display_->set_enabled(true);
    engine::Log::Info("on again");
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(DebugDisplay::myLog().rfind("on again\n", 0), 0u) << "the newest message is not on top";
    EXPECT_TRUE(Shows("while on\n"));

    engine::Object::DestroyImmediate(display_->gameObject());
    engine::Log::Info("after the end");
    EXPECT_FALSE(Shows("after the end"));
}

TEST_F(DebugDisplayOnObject, APastTheLimitLogLosesItsOldestEntriesFromTheEnd) {
    // Each entry has at least 160 characters plus two newlines, so 400 of them exceed 64,000.
    for (int i = 0; i < 400; ++i) engine::Log::Info("message " + std::to_string(i) + " " + std::string(150, '.'));
    const std::string log = DebugDisplay::myLog();
    EXPECT_EQ(log.size(), DebugDisplay::kMaxLogCharacters);
    EXPECT_EQ(log.rfind("message 399 ", 0), 0u) << "the top is not the newest message";
    EXPECT_FALSE(Shows("message 0 ")) << "the oldest message survived the cut";
}

}  // namespace
}  // namespace arena
