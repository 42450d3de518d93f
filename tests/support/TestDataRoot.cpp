/*
 * Keeps what a test program writes in temporary folders. Install makes the root, points
 * XDG_DATA_HOME and HOME into it, then hands the engine a guard and googletest a listener. The
 * listener gives each test a fresh folder and parks the data folder on "between-tests" afterwards.
 * ScopedDataFolder swaps in one more folder within a test, and Uninstall deletes the root.
 */
#include "support/TestDataRoot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/platform/Application.h"

namespace testsupport {

namespace {

// Empty before Install and after Uninstall, so the root folder exists only between those two
// calls.
std::optional<TempDir>& Root() {
    static std::optional<TempDir> root;
    return root;
}

bool InsideTemp(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path temp =
        std::filesystem::weakly_canonical(std::filesystem::temp_directory_path(), ec);
    const std::filesystem::path candidate = std::filesystem::weakly_canonical(folder, ec);
    if (ec || candidate.empty()) return false;
    // Compares whole path components, not characters: with /tmp as the temp folder, /tmp/a/home is
    // inside, while /tmpfoo and /tmp itself are not.
    auto [end, unused] = std::mismatch(temp.begin(), temp.end(), candidate.begin(), candidate.end());
    (void)unused;
    return end == temp.end() && candidate != temp;
}

// Each test gets its own data folder, whatever its fixture does; a test that sets another one
// and fails before restoring it still leaves the next test a fresh folder.
class FreshDataFolderPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        folder_.emplace();
        engine::Application::ResetStore();
        engine::Application::SetDataFolder(folder_->path());
    }
    // The store is dropped and the data folder moved away before reset deletes the folder, so the
    // engine is not left pointing at a removed one.
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Application::ResetStore();
        engine::Application::SetDataFolder(TestDataRoot::path() / "between-tests");
        folder_.reset();
    }

private:
    std::optional<TempDir> folder_;
};

}  // namespace

void TestDataRoot::CheckPreferenceFolder() {
    for (const char* variable : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = getenv(variable);
        // An unset or empty variable fails just like one that points outside the temp folder.
        if (value && *value && InsideTemp(value)) continue;
        std::string message = std::string("test guard: the per-user preference folder was asked for "
                                          "while ") +
                              variable + " is " + (value ? "'" + std::string(value) + "'" : "unset") +
                              ", outside the temp folder; tests must never touch a real user's data";
        std::cerr << message << std::endl;
        throw std::logic_error(message);
    }
}

void TestDataRoot::Install() {
    // A second call stops here and so adds no second listener.
    if (Root()) return;
    Root().emplace();
    const std::filesystem::path& root = Root()->path();
    std::filesystem::create_directories(root / "xdg-data");
    std::filesystem::create_directories(root / "home");
    setenv("XDG_DATA_HOME", (root / "xdg-data").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    engine::Application::SetPreferenceFolderGuard(&TestDataRoot::CheckPreferenceFolder);
    engine::Application::SetDataFolder(root / "between-tests");
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolderPerTest);
}

void TestDataRoot::Uninstall() {
    engine::Application::ResetStore();
    engine::Application::SetDataFolder(std::filesystem::path());
    Root().reset();
}

const std::filesystem::path& TestDataRoot::path() {
    static const std::filesystem::path none;
    return Root() ? Root()->path() : none;
}

ScopedDataFolder::ScopedDataFolder() : previous_(engine::Application::persistentDataPath()) {
    engine::Application::SetDataFolder(dir_.path());
}

// This body runs before dir_ is destroyed, so the engine has already left the folder when it is
// deleted.
ScopedDataFolder::~ScopedDataFolder() {
    engine::Application::ResetStore();
    engine::Application::SetDataFolder(previous_);
}

}  // namespace testsupport
