#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace arena {

namespace {

template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T min, T max) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw UsageError(flag + ": '" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return value;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (!cl.command.empty()) {
            cl.command.push_back(a);
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--frames") {
            cl.frames = ParseNumber<int>(a, value(), 0, std::numeric_limits<int>::max());
        } else if (a == "--matches") {
            cl.matches = ParseNumber<int>(a, value(), 1, 1000000);
        } else if (a == "--bots") {
            cl.bots = ParseNumber<int>(a, value(), 0, 100);
        } else if (a == "--seed") {
            cl.seed = ParseNumber<uint32_t>(a, value(), 0, std::numeric_limits<uint32_t>::max());
        } else if (a == "--data-dir") {
            const std::string& dir = value();
            if (dir.empty()) throw UsageError("--data-dir needs a folder");
            cl.dataDir = dir;
        } else if (a == "--assets") {
            const std::string& dir = value();
            if (dir.empty()) throw UsageError("--assets needs a folder");
            cl.assets = dir;
        } else if (a == "--screenshot") {
            cl.screenshot = value();
        } else if (a == "--width") {
            cl.width = ParseNumber<int>(a, value(), 160, 16384);
        } else if (a == "--height") {
            cl.height = ParseNumber<int>(a, value(), 120, 16384);
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown flag " + a + " (see --help)");
        } else {
            cl.command.push_back(a);
        }
    }
    return cl;
}

std::string CommandLine::HelpText() {
    return R"(stackarena - a casual arena game: stack loose parts on your head, strip weaker rivals.

Usage:
  stackarena [flags]                 play (headless when there is no display)
  stackarena formula EXPR [N=V ...]  evaluate a reward weight formula
  stackarena data check [FILE]       validate the design data (default: the game's StaticData)
  stackarena levels FROM TO          show which level each level index plays
  stackarena chests list             show every chest with price, waiting period and parts
  stackarena chests simulate IDENT [--openings N] [--seed S] [--profile] [--json]
                                     open a chest N times for one simulated user

Flags:
  --headless         run without a window, sound or real time (also chosen when no display is found)
  --frames N         run N frames and exit
  --matches N        headless: play N matches (default 1)
  --bots N           bots per match (default: the design data's BotsCount)
  --seed S           seed of the shared random generator
  --data-dir DIR     where the profile, analytics logs and GIFs are written
  --assets DIR       the game's asset folder (default: found beside the executable)
  --screenshot FILE  save a PNG of the last frame
  --width W, --height H, --fullscreen   window size
  --help             this text

Exit status: 0 after a normal run; 1 when the game fails while running (for instance the
profile could not be loaded); 2 for bad usage, no usable data folder or no game assets.
)";
}

}  // namespace arena
