#pragma once

#include <filesystem>
#include <functional>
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

    /// The key-value store in "<data folder>/prefs.sqlite", opened on first use.
    static KeyValueStore& Store();
    /// Closes the store without saving (as a crash would), so the next Store() reopens the file.
    static void ResetStore();
    /// Flushes the store when it is open; a failure is logged, not thrown. Runs when the
    /// application pauses and when the engine shuts down, so a debounced flush still pending
    /// then is not lost.
    static void SaveStore();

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
    /// Passed are http and https addresses with a host and the store links "market://",
    /// "appmarket://" and "itms-apps://"; a URL with any other scheme, or with a character
    /// outside the plain URL set (spaces, control characters, quotes, `$&'();|<>\` and the
    /// like; such text must be percent-encoded), is refused with a warning and false.
    static bool OpenURL(const std::string& url);
    /// Whether OpenURL would pass the URL on.
    static bool IsOpenableURL(const std::string& url);
    /// Replaces the system's opener (tests); null restores it. Runs only for URLs that pass.
    static void SetURLOpener(std::function<bool(const std::string& url)> opener);
};

}  // namespace engine
