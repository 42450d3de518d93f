#include "engine/platform/Application.h"

#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/ListenerList.h"
#include "engine/platform/Log.h"

extern "C" char** environ;

namespace engine {

namespace {

// the temporaries AtomicFileWriter makes for the write check: "." + name + ".tmp-" + suffix
constexpr const char* kWriteCheckPrefix = "..write-check.tmp-";

struct ApplicationState {
    std::filesystem::path dataFolder;
    bool dataFolderKnown = false;
    std::unique_ptr<KeyValueStore> store;
    bool paused = false;
    ListenerList<bool> pauseListeners;
    std::function<void()> preferenceFolderGuard;
    std::function<bool(const std::string&)> urlOpener;
};

// Built on the first call, so other static initialisers can use it whatever their order.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

std::filesystem::path DefaultDataFolder() {
    // The guard must run before SDL_GetPrefPath, which creates the folder as well as naming it. If
    // the guard throws, no folder is remembered and the next request tries again.
    if (State().preferenceFolderGuard) State().preferenceFolderGuard();
    if (char* pref = SDL_GetPrefPath("StackArena", "stackarena")) {
        std::filesystem::path folder(pref);
        SDL_free(pref);
        // SDL ends the folder with a separator; without it paths compare and print cleanly
        if (!folder.has_filename()) folder = folder.parent_path();
        return folder;
    }
    // The message is copied at once, before a later SDL call can replace it.
    std::string why = SDL_GetError();
    std::filesystem::path folder;
    if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / "stackarena";
    } else {
        folder = std::filesystem::current_path() / "stackarena-data";
    }
    // A failure here is not reported; DataFolderProblem tries the creation again and returns the
    // reason.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    Log::Warning("Application: no per-user preference folder (" + why + "); using " +
                 folder.string());
    return folder;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters a URL may carry unencoded here: ASCII letters and digits, "-._~:/?#[]@!*+,="
// and "%" followed by two hex digits (passed on as those three characters, so "%0a" is no line
// break here). Everything else is refused: spaces, control characters and bytes above 0x7f, so
// the URL stays one word on one log line; and the quoting, substitution, separator and
// redirection characters $ ` ' " \ ; & | < > ( ) { } ^, so that even a program further down
// that pasted the text unquoted into a shell command line could not be made to run a command or
// redirect output by it. Glob, tilde, history and comment characters (* ? [ ] ~ ! #) do pass:
// they are ordinary URL syntax. None of this is what keeps the launch safe; no shell is
// involved (SpawnSystemOpener hands the URL to the opener as its one argument).
bool HasOnlyPlainUrlCharacters(const std::string& url) {
    static constexpr std::string_view allowed = "-._~:/?#[]@!*+,=";
    for (size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) continue;
        if (allowed.find(c) != std::string_view::npos) continue;
        if (c == '%' && i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2])) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

// Web addresses ("http://" or "https://", then a host's first character: not "/", "?" or "#")
// and the app stores' own links ("market://", "appmarket://", "itms-apps://" and anything after),
// schemes compared without case. Nothing checks the host or path further; that is for the
// browser or store. Local files, scripts and other custom schemes could run something on the
// user's machine, so every other scheme is refused. As a URL starts with its scheme, it can
// never start with "-" and be read as an option by the opener.
bool HasOpenableScheme(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        for (std::string_view store : {"market://", "appmarket://", "itms-apps://"})
            if (StartsWithNoCase(url, store)) return url.size() > store.size();
        return false;
    }
    // a web address needs a host
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

// The URL is the program's one argument, passed as is: no shell parses it.
bool SpawnSystemOpener(const std::string& url) {
    const char* program = "xdg-open";
    std::string argument = url;
    char* argv[] = {const_cast<char*>(program), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning(std::string("Application.OpenURL: could not start ") + program + ": " +
                     std::strerror(error));
        return false;
    }
    // reaped on the side so the opener never lingers as a zombie and the frame never waits
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// Control characters are shown escaped so a refused URL cannot forge extra log lines.
std::string Printable(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (unsigned char c : text) {
        // A newline becomes the four characters \x0a.
        if (c < 0x20 || c == 0x7f) {
            result += "\\x";
            result += digits[c >> 4];
            result += digits[c & 0xf];
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

}  // namespace

// The open store is saved and closed before the folder changes, so its data stays in the old
// folder. If Save throws, both folder and store remain as they were. An empty path brings back the
// default lookup.
void Application::SetDataFolder(std::filesystem::path folder) {
    ApplicationState& state = State();
    if (state.store) {
        state.store->Save();
        state.store.reset();
    }
    state.dataFolder = std::move(folder);
    state.dataFolderKnown = !state.dataFolder.empty();
}

const std::filesystem::path& Application::persistentDataPath() {
    ApplicationState& state = State();
    if (!state.dataFolderKnown) {
        state.dataFolder = DefaultDataFolder();
        state.dataFolderKnown = true;
    }
    return state.dataFolder;
}

void Application::SetPreferenceFolderGuard(std::function<void()> guard) {
    State().preferenceFolderGuard = std::move(guard);
}

// The reference is good until SetDataFolder or ResetStore destroys the store, so callers should
// fetch it again rather than keep it.
KeyValueStore& Application::Store() {
    ApplicationState& state = State();
    if (!state.store) {
        state.store = std::make_unique<KeyValueStore>(persistentDataPath() / "prefs.sqlite");
    }
    return *state.store;
}

std::optional<std::string> Application::DataFolderProblem() {
    namespace fs = std::filesystem;
    const fs::path& folder = persistentDataPath();
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return "it is not a folder";
    if (!fs::exists(status)) {
        fs::create_directories(folder, ec);
        if (ec) return "it cannot be created (" + ec.message() + ")";
    }
    const fs::path storeFile = folder / "prefs.sqlite";
    // a link, even to a folder, is the store's to refuse, with its own reason
    if (fs::is_directory(fs::symlink_status(storeFile, ec)))
        return "its store " + storeFile.string() + " is a folder";

    // a start killed while probing leaves its probe behind, and nothing else makes files of
    // that name: old ones are removed (regular files only) rather than left to pile up
    std::error_code listError;
    for (fs::directory_iterator it(folder, listError), end; !listError && it != end; it.increment(listError)) {
        std::error_code kindError;
        if (it->path().filename().string().rfind(kWriteCheckPrefix, 0) == 0 &&
            fs::is_regular_file(it->symlink_status(kindError)))
            fs::remove(it->path(), kindError);
    }

    // a real write, synced, finds a read-only, unwritable or full disk before any save is lost;
    // the probe is a temporary of the writer (exclusive, never through a link) and is removed
    {
        AtomicFileWriter probe(folder / ".write-check");
        if (!probe.ok()) return "it is not writable (" + probe.error() + ")";
        const std::string block(4096, '\0');
        if (!probe.Write(block) || !probe.Sync()) return "a file cannot be written in it (" + probe.error() + ")";
    }

    try {
        Store();
    } catch (const std::exception& e) {
        return std::string("its store cannot be opened (") + e.what() + ")";
    }
    return std::nullopt;
}

// Calls no Save of its own; the next Store() opens the file again.
void Application::ResetStore() {
    State().store.reset();
}

// Does not open a store merely to save it. Standard exceptions are logged here, whereas
// SetDataFolder lets them reach its caller.
void Application::SaveStore() {
    ApplicationState& state = State();
    if (!state.store) return;
    try {
        state.store->Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("Application: the store could not be saved: ") + e.what());
    }
}

std::filesystem::path Application::executableFolder() {
    char* base = SDL_GetBasePath();
    // An empty path tells the caller that SDL could not find the folder.
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder;
}

bool Application::ShowErrorMessage(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

std::string Application::identifier() {
    return "com.stackarena.game";
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__IPHONEOS__)
    return RuntimePlatform::IPhonePlayer;
#else
    // Every target that defines neither macro above reports LinuxPlayer.
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isPaused() {
    return State().paused;
}

void Application::SetPaused(bool paused) {
    ApplicationState& state = State();
    // Repeating the current state neither calls listeners nor saves.
    if (state.paused == paused) return;
    state.paused = paused;
    // The flag is already set, so listeners asking isPaused() see the new value. Saving comes
    // after them so that whatever they store on pausing is included.
    state.pauseListeners.Dispatch(paused);
    // the app may be killed in the background without another frame
    if (paused) SaveStore();
}

int Application::SubscribePause(std::function<void(bool)> listener) {
    return State().pauseListeners.Add(std::move(listener));
}

void Application::UnsubscribePause(int id) {
    State().pauseListeners.Remove(id);
}

bool Application::IsOpenableURL(const std::string& url) {
    return HasOpenableScheme(url) && HasOnlyPlainUrlCharacters(url);
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("Application.OpenURL: refused a URL that is not a plain http, https or store link: " +
                     Printable(url));
        return false;
    }
    if (const auto& opener = State().urlOpener) return opener(url);
    return SpawnSystemOpener(url);
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

}  // namespace engine
