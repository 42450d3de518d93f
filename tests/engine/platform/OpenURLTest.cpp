/*
 * Checks which URLs Application::OpenURL passes on and what it logs when it refuses one. The
 * fixture swaps the real opener for one that only records the URL, so nothing is launched, and
 * gathers the log's warnings through a listener. A test calls OpenURL and then looks at its result
 * and at these two lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

using engine::Application;

namespace {

class OpenURL : public ::testing::Test {
protected:
    OpenURL() {
        engine::Log::SetStderrEnabled(false);
        logId = engine::Log::Subscribe([this](engine::LogType type, const std::string& message) {
            if (type == engine::LogType::Warning) warnings.push_back(message);
        });
        // Reports success, so a false from OpenURL in these tests means that the URL was refused,
        // not that opening it failed.
        Application::SetURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // Both callbacks capture this, so they are taken out before the lists they append to are
    // destroyed.
    ~OpenURL() override {
        Application::SetURLOpener(nullptr);
        engine::Log::Unsubscribe(logId);
        engine::Log::SetStderrEnabled(true);
    }

    int logId = 0;
    std::vector<std::string> warnings;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(OpenURL, OnlyPlainWebAndStoreLinksReachTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.stackarena.game", true},
        {"http://example.org/a/b?x=1#top", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"market://details?id=com.stackarena.game", true},
        {"appmarket://details?id=com.stackarena.game.huawei", true},
        {"itms-apps://itunes.apple.com/app/id123456", true},
        {"https://example.org/name%20with%20space", true},
        // plain URL syntax passes, also where a shell would glob, expand or cut at it: no shell
        // sees the URL, and an escaped line break stays the three characters "%0a"
        {"https://example.org/*?q=[a]!~x#frag", true},
        {"https://example.org/a%0aWarning:%20forged", true},
        {"https://user@example.org:8080/", true},
        {"https://@/", true},
        {"market://x", true},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,hi", false},
        {"ftp://example.org/", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"", false},
        {"https://", false},
        {"https:///path-only", false},
        {"market://", false},
        {"https://example.org/$(reboot)", false},
        {"https://example.org/`id`", false},
        {"https://example.org/a;rm -rf ~", false},
        {"https://example.org/?a=1&b=2", false},
        {"https://example.org/a|b", false},
        {"https://example.org/'quoted'", false},
        {"https://example.org/\"q\"", false},
        {"https://example.org/a b", false},
        {"https://example.org/a\nWarning: forged", false},
        {"https://example.org/\t", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/%zz", false},
        {"https://example.org/%4", false},
        {"https://example.org/caf\xc3\xa9", false},
        {"https://example.org/{a}", false},
        {"https://example.org/a^b", false},
        {"https://example.org/a\\b", false},
        {"https://example.org/a>b", false},
        {"https://example.org/a<b", false},
        {"https://example.org/(x)", false},
        {"https://?q", false},
        {"https://#x", false},
        {"itms-apps:/x", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Both lists are emptied so that the counts below belong to this URL alone.
        opened.clear();
        warnings.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(warnings.size(), c.opens ? 0u : 1u);
    }
}

// Written raw, the line feed would start a second log line that reads like a separate error. It
// has to appear as the four characters \x0a and the carriage return as \x0d, with the text around
// them kept.
TEST_F(OpenURL, ARefusedUrlIsLoggedOnOneLineWithItsControlCharactersEscaped) {
    EXPECT_FALSE(Application::OpenURL("javascript:x\nError: forged\r"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
    EXPECT_EQ(warnings[0].find('\r'), std::string::npos);
    EXPECT_NE(warnings[0].find("javascript:x\\x0aError: forged\\x0d"), std::string::npos);
}
