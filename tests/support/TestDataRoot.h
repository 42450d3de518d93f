#pragma once

#include <filesystem>
#include <memory>

#include "support/TempDir.h"

namespace testsupport {

/// The throw-away data root of one test program, made by the test main before any test runs and
/// removed when the program ends: every test starts with a fresh data folder below it, the
/// per-user folders (XDG_DATA_HOME, HOME) point inside it, and a guard makes any lookup of a
/// per-user preference folder outside the system temp folder fail loudly.
class TestDataRoot {
public:
    /// Sets the environment and the guard; call once, before any test.
    static void Install();
    /// Removes the root; call once, after the last test.
    static void Uninstall();
    /// The root; empty before Install.
    static const std::filesystem::path& path();
    /// Throws std::logic_error unless both per-user base folders lie in the system temp folder.
    static void CheckPreferenceFolder();
};

/// Points the data folder at a fresh temporary folder for its lifetime and, when it ends (also
/// when the test failed half-way), drops the open store and returns to the folder set before.
class ScopedDataFolder {
public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace testsupport
