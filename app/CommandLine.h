#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace arena {

/// A command line that cannot be used; the message names the bad flag or value.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The parsed command line of `stackarena`.
struct CommandLine {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    std::optional<int> frames;
    /// Whole matches to play with the autopilot; empty: just start up (or the --frames count).
    std::optional<int> matches;
    std::optional<int> bots;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> dataDir;
    /// The asset folder; unset: found beside the executable.
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> screenshot;
    /// Where a headless run of matches saves the last seconds of its last match as a GIF.
    std::optional<std::filesystem::path> gif;
    /// Game seconds after which a match that has not resolved ends as a timeout; at most
    /// kMaxMatchSeconds, so every match of a run ends.
    float matchTime = 180.0f;
    static constexpr float kMaxMatchSeconds = 3600.0f;
    /// Where the match lines are also written as JSON.
    std::optional<std::filesystem::path> report;
    /// Where the run's seed, flags and pointer input are written for --replay.
    std::optional<std::filesystem::path> record;
    /// A record to play back instead of the autopilot; it supplies the seed and match flags.
    std::optional<std::filesystem::path> replay;
    /// Hidden, for the crash test: profile changes to make and commit one after another
    /// (app/SaveChurn.h); runs headless.
    std::optional<int> saveChurn;
    /// The saved level index the run starts at (written to the profile before the first match);
    /// empty: the profile's own.
    std::optional<int> level;
    /// Who plays the matches: "novice", "average" (the default) or "expert" (app/Autopilot.h), or
    /// "replay:FILE", a record's pointer input played under this run's own flags.
    std::string player = "average";
    int width = 1280;
    int height = 720;
    /// Insets of a simulated safe area in pixels: left, top, right, bottom (a window's only).
    struct SafeAreaInsets {
        int left = 0, top = 0, right = 0, bottom = 0;
        friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
    };
    std::optional<SafeAreaInsets> safeArea;
    /// A phone preset: a screen size and the safe area of its notch and bars.
    struct PhonePreset {
        const char* name;
        int width, height;
        SafeAreaInsets insets;
    };
    static const std::vector<PhonePreset>& PhonePresets();
    /// A designer command and its arguments ("formula", "data", "levels"), empty to play.
    std::vector<std::string> command;

    /// Throws UsageError for unknown flags, missing values and values out of range.
    static CommandLine Parse(const std::vector<std::string>& args);
    /// The flags that shape the matches (matches, bots, seed, match time), as command-line words
    /// that Parse reads back to the same values; a record stores them.
    std::vector<std::string> MatchFlags() const;
    static std::string HelpText();
    /// The record named by `player` ("replay:FILE"), else empty.
    std::optional<std::filesystem::path> PlayerRecord() const;
};

}  // namespace arena
