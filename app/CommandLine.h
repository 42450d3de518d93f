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
    int matches = 1;
    std::optional<int> bots;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> dataDir;
    /// The asset folder; unset: found beside the executable.
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> screenshot;
    int width = 1280;
    int height = 720;
    /// A designer command and its arguments ("formula", "data", "levels"), empty to play.
    std::vector<std::string> command;

    /// Throws UsageError for unknown flags, missing values and values out of range.
    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string HelpText();
};

}  // namespace arena
