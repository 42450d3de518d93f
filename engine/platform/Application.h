#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

/// Static facts and services of the running application. Use from the main thread.
class Application {
public:
    /// Sets the folder for everything the product writes; an empty path returns to the default.
    /// An open store is saved and closed first, so Store() then opens the new folder's file.
    static void SetDataFolder(std::filesystem::path folder);
    /// The data folder: the one set, else the per-user preference folder (created on first use).
    static const std::filesystem::path& persistentDataPath();
    /// Installs a check run just before the per-user preference folder is looked up (and so
    /// created); an exception from it leaves the data folder unresolved and reaches the caller.
    /// Test programs use it to fail loudly instead of touching a real user's folder. Null removes
    /// it.
    static void SetPreferenceFolderGuard(std::function<void()> guard);

    /// Why the data folder cannot hold the product's files, or nullopt when it can: checks that
    /// it is (or can be made) a folder, that a file can be written and synced in it (unwritable,
    /// read-only or full disks fail here), that its store path is not a folder, and opens the
    /// store. Start-up calls it so an unusable folder stops the run instead of losing every save.
    static std::optional<std::string> DataFolderProblem();

    /// The key-value store in "<data folder>/prefs.sqlite", opened on first use.
    static KeyValueStore& Store();
    /// Closes the store without saving (as a crash would), so the next Store() reopens the file.
    static void ResetStore();
    /// Flushes the store when it is open; a failure is logged, not thrown. Runs when the
    /// application pauses and when the engine shuts down, so a debounced flush still pending
    /// then is not lost.
    static void SaveStore();

    /// The folder of the running executable; empty when the platform cannot tell.
    static std::filesystem::path executableFolder();

    /// Shows a modal error box with `message` (used when a window exists, before closing);
    /// returns whether it could be shown.
    static bool ShowErrorMessage(const std::string& title, const std::string& message);

    /// The application identifier, "com.stackarena.game".
    static std::string identifier();
    static RuntimePlatform platform();

    static bool isPaused();
    /// Changes the pause state; the pause listeners hear the new state only when it changes.
    static void SetPaused(bool paused);
    /// Subscribes to pause changes (true when pausing); returns the id for UnsubscribePause.
    static int SubscribePause(std::function<void(bool paused)> listener);
    static void UnsubscribePause(int id);

    /// Hands a URL to the system's opener (on the desktop xdg-open, started directly with the
    /// URL as its one argument, never through a shell) and returns whether that started.
    /// Passed are "http://" and "https://" addresses followed by something other than "/", "?"
    /// or "#" (where a host must begin) and the store links "market://", "appmarket://" and
    /// "itms-apps://" followed by anything (schemes in any case), written only with ASCII
    /// letters, digits, "-._~:/?#[]@!*+,=" and "%" with two hex digits. Anything else (other schemes such as file: or javascript:, spaces, control
    /// characters, non-ASCII bytes, and $ ` ' " \ ; & | < > ( ) { } ^, which must be
    /// percent-encoded) is refused with a warning and false. Host and path are not checked.
    static bool OpenURL(const std::string& url);
    /// Whether OpenURL would pass the URL on.
    static bool IsOpenableURL(const std::string& url);
    /// Shows a folder in the desktop's file browser. `folder` must be an existing directory; the
    /// URL is built here (FolderURL), never taken from outside, and handed to SDL's URL opener,
    /// which starts the system's opener with it as one argument (no shell). Returns whether that
    /// started; anything that is not a folder is refused with a warning and false.
    static bool OpenFolder(const std::filesystem::path& folder);
    /// "file://" and the folder's absolute, normal path with every byte other than ASCII letters,
    /// digits and "-._~/" percent-encoded.
    static std::string FolderURL(const std::filesystem::path& folder);
    /// Replaces the system's opener (tests); null restores it. Runs only for URLs that pass, and
    /// for OpenFolder's URLs.
    static void SetURLOpener(std::function<bool(const std::string& url)> opener);
};

}  // namespace engine
