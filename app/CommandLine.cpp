#include "app/CommandLine.h"

#include <cstdio>
#include <limits>

#include "app/StrictNumber.h"

namespace arena {

namespace {

template <class T>
T ParseNumber(const std::string& flag, const std::string& text, T min, T max) {
    const std::optional<T> value = StrictNumber<T>(text);
    if (!value || *value < min || *value > max)
        throw UsageError(flag + ": '" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return *value;
}

float ParseSeconds(const std::string& flag, const std::string& text, float max) {
    const std::optional<float> value = StrictNumber<float>(text);
    if (!value || !(*value > 0.0f) || *value > max)
        throw UsageError(flag + ": '" + text + "' is not a number of seconds above 0 and at most " +
                         std::to_string(static_cast<int>(max)));
    return *value;
}

std::filesystem::path ParsePath(const std::string& flag, const std::string& text) {
    if (text.empty()) throw UsageError(flag + " needs a file name");
    return text;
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
            // the upper bound that matters is the arena's room, checked once the design data is read
            cl.bots = ParseNumber<int>(a, value(), 0, std::numeric_limits<int>::max());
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
        } else if (a == "--match-time") {
            cl.matchTime = ParseSeconds(a, value(), kMaxMatchSeconds);
        } else if (a == "--level") {
            cl.level = ParseNumber<int>(a, value(), 0, std::numeric_limits<int>::max());
        } else if (a == "--player") {
            const std::string& who = value();
            if (who != "novice" && who != "average" && who != "expert" &&
                !(who.rfind("replay:", 0) == 0 && who.size() > 7))
                throw UsageError("--player: '" + who + "' is not novice, average, expert or replay:FILE");
            cl.player = who;
        } else if (a == "--report") {
            cl.report = ParsePath(a, value());
        } else if (a == "--record") {
            cl.record = ParsePath(a, value());
        } else if (a == "--replay") {
            cl.replay = ParsePath(a, value());
        } else if (a == "--gif") {
            cl.gif = ParsePath(a, value());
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
    if (cl.replay) {
        for (const std::string& a : args)
            if (a == "--matches" || a == "--bots" || a == "--seed" || a == "--match-time" || a == "--record" ||
                a == "--level" || a == "--player")
                throw UsageError("--replay takes the match flags from the record; drop " + a);
    }
    return cl;
}

std::vector<std::string> CommandLine::MatchFlags() const {
    std::vector<std::string> flags{"--matches", std::to_string(matches.value_or(1))};
    if (bots) flags.insert(flags.end(), {"--bots", std::to_string(*bots)});
    if (seed) flags.insert(flags.end(), {"--seed", std::to_string(*seed)});
    // enough digits that the value reads back exactly
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(matchTime));
    flags.insert(flags.end(), {"--match-time", text});
    if (level) flags.insert(flags.end(), {"--level", std::to_string(*level)});
    return flags;
}

std::optional<std::filesystem::path> CommandLine::PlayerRecord() const {
    if (player.rfind("replay:", 0) != 0) return std::nullopt;
    return std::filesystem::path(player.substr(7));
}

std::string CommandLine::HelpText() {
    return R"(stackarena - a casual arena game: stack loose parts on your head, strip weaker rivals.

Usage:
  stackarena [flags]                 play (headless when there is no display)
  stackarena formula EXPR [N=V ...]  evaluate a reward weight formula
  stackarena data check [FILE]       check all content of the asset folder a run would load
                                     (or one design data file)
  stackarena levels FROM TO          show which level each level index plays
  stackarena chests list             show every chest with price, waiting period and parts
  stackarena chests simulate IDENT [--openings N] [--seed S] [--profile] [--json]
                                     open a chest N times for one simulated user
  stackarena balance [--levels A-B] [--bots N[,N...]] [--seeds K | --seed S] [--player WHO]
                     [--match-time T] [--jobs J] [--shard I/N] [--out DIR]
                                     play every combination headless in worker processes;
                                     matches.csv, summary.json, balance.png/.svg in DIR
  stackarena balance merge [--out DIR] DIR...
                                     combine the outputs of shards into one run's files

Flags:
  --headless         run without a window, sound or real time (also chosen when no display is found)
  --frames N         run N frames and exit
  --matches N        play N whole matches with the autopilot, one line per match
  --bots N           bots per match, 1 to 1000 (default: the design data's BotsCount)
  --match-time T     game seconds after which an unresolved match ends as a timeout
                     (default 180, at most 3600)
  --level I          start at saved level index I (the profile keeps it)
  --player WHO       who plays: novice, average (default), expert, or replay:FILE (a record's
                     pointer input under this run's flags)
  --report FILE      also write the match lines as JSON
  --record FILE      write the seed, the flags and every frame's pointer input
  --replay FILE      play a record back instead of the autopilot
  --seed S           seed of the shared random generator
  --data-dir DIR     where the profile, analytics logs and GIFs are written
  --assets DIR       the game's asset folder (default: found beside the executable)
  --screenshot FILE  save a PNG of the last frame
  --gif FILE         with --matches, headless: save the last 5 s of the last match as a GIF
                     (drawn off-screen)
  --width W, --height H, --fullscreen   window size
  --help             this text

Number flags take one plain decimal number (no spaces, no hexadecimal, no inf or nan).

Exit status: 0 after a normal run; 1 when the game fails while running (the start scene cannot
be loaded or built, or the profile could not be loaded); 2 for bad usage, no usable data
folder, no game assets or a record that cannot be played.
)";
}

}  // namespace arena
