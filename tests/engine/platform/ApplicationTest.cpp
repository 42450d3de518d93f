/*
 * Drives the process-wide Application calls for the data folder, the key-value store inside it,
 * the pause flag and the opening of web addresses. That state outlives a single test, so the
 * fixture resets it after each one, while a log subscription collects the warnings a test wants to
 * count. A scoped guard swaps environment variables so that lookups of the default folder or of a
 * command land where the test wants them. Tests that need links or leftover files plant them
 * before they set the data folder and ask for its problem, then inspect the disk directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Sets an environment variable for the current scope and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        // The old value is copied at once, because the setenv below may invalidate the memory
        // getenv returned.
        if (const char* old = getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            // A variable that was unset is removed again, since setting it to "" would leave it
            // present but empty.
            unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // The callback captures this, so it has to be unsubscribed before the fixture is
        // destroyed. TearDown does that with the id kept here.
        _logId = Log::Subscribe([this](LogType type, const std::string& message) {
            if (type == LogType::Warning) _warnings.push_back(message);
        });
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the store is let go while _folder is
        // still alive. The log subscription goes after these resets, so a warning they raise still
        // lands in a live vector.
        Application::ResetStore();
        Application::SetDataFolder({});
        Application::SetPaused(false);
        Log::Unsubscribe(_logId);
        Log::SetStderrEnabled(true);
    }

    testsupport::TempDir _folder;
    std::vector<std::string> _warnings;

private:
    int _logId = 0;
};

TEST_F(ApplicationFixture, TheStoreLivesInTheDataFolderAndSurvivesAReset) {
    Application::SetDataFolder(_folder.path());
    EXPECT_EQ(Application::persistentDataPath(), _folder.path());
    Application::Store().SetString("god", "{}");
    Application::Store().SetString("unsaved", "x");
    Application::Store().Save();
    // This change comes after Save, so the reset below has to discard it: reopening gives "x", not
    // "y".
    Application::Store().SetString("unsaved", "y");
    EXPECT_TRUE(std::filesystem::exists(_folder.path() / "prefs.sqlite"));

    Application::ResetStore();
    EXPECT_EQ(Application::Store().GetString("god"), "{}");
    EXPECT_EQ(Application::Store().GetString("unsaved"), "x");
}

TEST_F(ApplicationFixture, ChangingTheDataFolderSavesTheOpenStoreAndSwitchesFiles) {
    std::filesystem::path first = _folder.path() / "first";
    std::filesystem::path second = _folder.path() / "second";
    Application::SetDataFolder(first);
    Application::Store().SetInt("level", 4);

    // No Save is called here. Switching folders has to write the open store itself, unlike
    // ResetStore, which drops what is pending.
    Application::SetDataFolder(second);
    EXPECT_FALSE(Application::Store().HasKey("level"));
    EXPECT_EQ(Application::Store().filePath(), second / "prefs.sqlite");

    Application::SetDataFolder(first);
    EXPECT_EQ(Application::Store().GetInt("level"), 4);
}

TEST_F(ApplicationFixture, TheWriteCheckNeverWritesThroughALinkPlantedInTheDataFolder) {
    testsupport::TempDir outside;
    // The link's target lies outside the data folder, so a write through the link would show up as
    // changed contents here.
    const std::filesystem::path secret = outside.path() / "secret";
    std::ofstream(secret) << "keep";
    // the name a probe of a predictable pattern would take
    std::filesystem::create_symlink(secret, _folder.path() / (".write-check-" + std::to_string(::getpid())));
    Application::SetDataFolder(_folder.path());
    EXPECT_EQ(Application::DataFolderProblem(), std::nullopt);
    std::ifstream in(secret);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    // The planted link has no ".tmp-" in its name, so this finds only what the check itself left.
    for (const auto& entry : std::filesystem::directory_iterator(_folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << entry.path();
}

// A start killed during its write check leaves the probe; the next check clears it, and
// leaves alone what only looks like one (a link, a folder) and every other file.
TEST_F(ApplicationFixture, TheWriteCheckClearsProbesLeftByAKilledStart) {
    testsupport::TempDir outside;
    const std::filesystem::path secret = outside.path() / "secret";
    std::ofstream(secret) << "keep";
    const std::filesystem::path folder = _folder.path();
    // One leftover is 4096 bytes long and the next is empty, so clearing must not depend on how
    // far the killed start got.
    std::ofstream(folder / "..write-check.tmp-0123456789abcdef") << std::string(4096, '\0');
    std::ofstream(folder / "..write-check.tmp-fedcba9876543210") << "";
    std::filesystem::create_symlink(secret, folder / "..write-check.tmp-aaaaaaaaaaaaaaaa");
    std::filesystem::create_directory(folder / "..write-check.tmp-bbbbbbbbbbbbbbbb");
    // Shares ".tmp-" and the hex ending with the first probe but not its prefix, so matching on
    // the ending alone would delete it.
    std::ofstream(folder / ".report.json.tmp-0123456789abcdef") << "another writer's";
    Application::SetDataFolder(folder);
    EXPECT_EQ(Application::DataFolderProblem(), std::nullopt);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            left.push_back(entry.path().filename().string());
    // Directory iteration has no defined order. Once sorted, the names starting with ".." come
    // before ".report" because '.' is less than 'r'.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"..write-check.tmp-aaaaaaaaaaaaaaaa", "..write-check.tmp-bbbbbbbbbbbbbbbb",
                                              ".report.json.tmp-0123456789abcdef"}));
    EXPECT_TRUE(std::filesystem::exists(secret));
}

TEST_F(ApplicationFixture, TheDefaultDataFolderIsThePerUserPreferenceFolder) {
    ScopedEnv dataHome("XDG_DATA_HOME", _folder.path().string());
    // An empty path selects the default folder, so the variable has to be in place before this
    // call and the lookup after it.
    Application::SetDataFolder({});
    const std::filesystem::path& folder = Application::persistentDataPath();
    EXPECT_EQ(folder, _folder.path() / "StackArena" / "stackarena");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(ApplicationFixture, UnderTestsAPerUserFolderOutsideTheTempFolderFailsLoudly) {
    const std::filesystem::path outside = "/stackarena-never-created/xdg";
    for (const char* variable : {"XDG_DATA_HOME", "HOME"}) {
        SCOPED_TRACE(variable);
        // The guard lives for one pass, so each variable has its old value back before the next
        // one is tried.
        ScopedEnv env(variable, outside.string());
        Application::SetDataFolder({});
        EXPECT_THROW(Application::persistentDataPath(), std::logic_error);
        // Checking the parent also catches an attempt that created only the first level of the
        // path.
        EXPECT_FALSE(std::filesystem::exists(outside.parent_path()));
    }
}

TEST_F(ApplicationFixture, PauseListenersHearOnlyChanges) {
    std::vector<bool> heard;
    int id = Application::SubscribePause([&](bool paused) { heard.push_back(paused); });
    // The flag starts out false, so of the five calls the first, third and fifth are changes:
    // heard becomes true, false, true. The later SetPaused(false) is a change too, but comes after
    // unsubscribing.
    for (bool paused : {true, true, false, false, true}) Application::SetPaused(paused);
    EXPECT_TRUE(Application::isPaused());
    Application::UnsubscribePause(id);
    Application::SetPaused(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

TEST_F(ApplicationFixture, APauseListenerMayUnsubscribeWhileBeingCalled) {
    int calls = 0;
    int id = 0;
    // The listener needs an id that exists only once SubscribePause has returned, so id is
    // declared first and captured by reference; a copy would still hold 0.
    id = Application::SubscribePause([&](bool) {
        ++calls;
        Application::UnsubscribePause(id);
    });
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(calls, 1);
}

// The system opener is replaced by a script on PATH that records its arguments, so the test can
// see what would have been opened without opening anything.
TEST_F(ApplicationFixture, OpenURLPassesOnlyPlainWebAddressesToTheOpener) {
    std::filesystem::path bin = _folder.path() / "bin";
    std::filesystem::path record = _folder.path() / "opened.txt";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = getenv("PATH");
    // The script's folder comes first, so a search of PATH finds it before any installed opener.
    ScopedEnv path("PATH", bin.string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));

    // Covers other schemes in either case, a missing "//" or host, white space, and shell
    // characters in an otherwise normal address.
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        "javascript:alert(document.cookie)",
        "JAVASCRIPT://%0aalert(1)",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "httpx://example.com",
        "http:example.com",
        "https://",
        "https:///etc/passwd",
        "https://example.com/a b",
        "https://example.com/\n--help",
        " https://example.com",
        "https://example.com/app?id=com.stackarena.game&x='1';$(id)",
        "",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        _warnings.clear();
        EXPECT_FALSE(Application::OpenURL(url));
        // Asserted rather than expected, because the next check indexes the first warning.
        ASSERT_EQ(_warnings.size(), 1u);
        EXPECT_EQ(_warnings[0].find('\n'), std::string::npos) << "one log line per warning";
    }

    // The upper-case scheme and the encoded %26 and %3D must reach the opener exactly as written.
    const std::string accepted = "HTTPS://example.com/app?id=com.stackarena.game%26x%3D1#top";
    EXPECT_TRUE(Application::OpenURL(accepted));
    // the opener runs detached; wait for its record
    std::string contents;
    // Waits at most 200 times 25 ms, or five seconds, and stops at the first contents seen.
    for (int i = 0; i < 200 && contents.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::ifstream in(record);
        // With '\0' as the delimiter the whole record is read, newlines included, so an extra call
        // would break the comparison below.
        std::getline(in, contents, '\0');
    }
    // one call only, with the address as one untouched argument
    EXPECT_EQ(contents, "1|" + accepted + "\n");
}

}  // namespace
}  // namespace engine
