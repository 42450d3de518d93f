/*
 * Turns the program's arguments into a CommandLine value and turns parts of that value back into
 * flags. Parse walks the arguments once, handing values to small helpers that check form and range
 * and throw UsageError with the flag's name in the message. Rules that span several flags, the
 * phone preset and the replay conflicts, wait until the walk is over, so the order of the flags
 * does not matter to them. MatchFlags and PlayerRecord work from the parsed fields afterwards.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <limits>

#include "app/StrictNumber.h"

namespace arena {

namespace {

// Both bounds are inclusive, and text that is no number gets the same message as one out of range.
// T sets the type that is read, so a caller's limits must fit it: the seed uses uint32_t to reach
// the full 32-bit range.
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
    // Negating the comparison makes a NaN fail here as well, since every ordered comparison with
    // NaN is false.
    if (!value || !(*value > 0.0f) || *value > max)
        throw UsageError(flag + ": '" + text + "' is not a number of seconds above 0 and at most " +
                         std::to_string(static_cast<int>(max)));
    return *value;
}

// Only an empty name is refused here; whether the file exists or can be written is not checked.
std::filesystem::path ParsePath(const std::string& flag, const std::string& text) {
    if (text.empty()) throw UsageError(flag + " needs a file name");
    return text;
}

// "L,T,R,B": four plain whole numbers of pixels
CommandLine::SafeAreaInsets ParseInsets(const std::string& flag, const std::string& text) {
    std::vector<int> values;
    size_t start = 0;
    // Each round cuts the piece up to the next comma, and the piece without a comma after it ends
    // the loop. "0,132,0,63" gives 0, 132, 0 and 63. After a trailing comma, start equals the
    // text's length, which substr accepts, so the last piece is empty and goes through the same
    // number check.
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<int> v = StrictNumber<int>(part);
        if (!v || *v < 0 || *v > 16384)
            throw UsageError(flag + ": '" + text + "' is not four whole numbers of pixels, 0 to 16384, as L,T,R,B");
        values.push_back(*v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked only after the loop, so too few and too many values are both caught
    // here.
    if (values.size() != 4)
        throw UsageError(flag + ": '" + text + "' is not four whole numbers of pixels, 0 to 16384, as L,T,R,B");
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace

// The list is a function-local static, so pointers to its entries stay valid; Parse keeps one
// until its loop has ended. The four insets stand in the order ParseInsets returns them: left,
// top, right, bottom.
const std::vector<CommandLine::PhonePreset>& CommandLine::PhonePresets() {
    // portrait and landscape of a tall phone with a notch and a home bar, and one with a small
    // camera hole; insets as such phones report them
    static const std::vector<PhonePreset> presets{
        {"notch", 1080, 2340, {0, 132, 0, 63}},
        {"notch-landscape", 2340, 1080, {132, 0, 132, 63}},
        {"hole", 1080, 2400, {0, 96, 0, 0}},
    };
    return presets;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    // a preset gives what the explicit size and safe-area flags do not, whatever their order
    const PhonePreset* phone = nullptr;
    // These record that a size was typed, which the value alone cannot show when it equals the
    // default.
    bool widthGiven = false, heightGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i then steps past it:
        // with "--frames 60" at index 0, i becomes 1 here and the next round starts at 2. Call it
        // once per flag. The value is taken even when it begins with a dash.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        // Once a command word has been seen, the remaining arguments belong to the command, even
        // those that look like flags. In "--seed 5 balance --seed 7" the 5 is parsed here, while
        // "--seed" and "7" are passed on in cl.command. This test must stay first in the chain.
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
            // rfind with position 0 is a prefix test. The prefix "replay:" has 7 characters, so a
            // size above 7 means that a file name follows; PlayerRecord relies on the same 7.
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
        } else if (a == "--save-churn") {
            cl.saveChurn = ParseNumber<int>(a, value(), 0, 100000000);
            // This flag implies a headless run, whether or not --headless is given.
            cl.headless = true;
        } else if (a == "--width") {
            cl.width = ParseNumber<int>(a, value(), 160, 16384);
            widthGiven = true;
        } else if (a == "--height") {
            cl.height = ParseNumber<int>(a, value(), 120, 16384);
            heightGiven = true;
        } else if (a == "--safe-area") {
            cl.safeArea = ParseInsets(a, value());
        } else if (a == "--phone") {
            const std::string& name = value();
            // Cleared so that an earlier valid --phone cannot hide an unknown name in a later one;
            // with two valid ones the last wins.
            phone = nullptr;
            std::string names;
            for (const PhonePreset& p : PhonePresets()) {
                if (name == p.name) phone = &p;
                names += (names.empty() ? "" : ", ") + std::string(p.name);
            }
            if (!phone) throw UsageError("--phone: unknown preset '" + name + "' (one of " + names + ")");
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown flag " + a + " (see --help)");
        } else {
            // The first word without a leading dash starts the command; an empty argument counts
            // as one too.
            cl.command.push_back(a);
        }
    }
    if (phone) {
        // Each dimension is filled in separately: "--phone notch --width 800" gives 800 by 2340
        // with the preset's insets.
        if (!widthGiven) cl.width = phone->width;
        if (!heightGiven) cl.height = phone->height;
        if (!cl.safeArea) cl.safeArea = phone->insets;
    }
    if (cl.replay) {
        // The raw arguments are searched because matchTime and player are not optional, so the
        // parsed fields cannot tell a typed value from a default.
        for (const std::string& a : args)
            if (a == "--matches" || a == "--bots" || a == "--seed" || a == "--match-time" || a == "--record" ||
                a == "--level" || a == "--player")
                throw UsageError("--replay takes the match flags from the record; drop " + a);
    }
    return cl;
}

// Writes the match settings in the form Parse reads. The number of matches is spelled out as 1
// when it was not given, whereas unset bots, seed and level are left out, so they stay unset when
// read back. The player is not among these flags.
std::vector<std::string> CommandLine::MatchFlags() const {
    std::vector<std::string> flags{"--matches", std::to_string(matches.value_or(1))};
    if (bots) flags.insert(flags.end(), {"--bots", std::to_string(*bots)});
    if (seed) flags.insert(flags.end(), {"--seed", std::to_string(*seed)});
    // enough digits that the value reads back exactly
    char text[32];
    // Nine significant digits are enough to tell any two floats apart; 180 still prints as "180",
    // and the longest result fits well within the buffer.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(matchTime));
    flags.insert(flags.end(), {"--match-time", text});
    if (level) flags.insert(flags.end(), {"--level", std::to_string(*level)});
    return flags;
}

// Gives the file named after "replay:", so "replay:a.rec" yields "a.rec", and nothing for the
// built-in skills.
std::optional<std::filesystem::path> CommandLine::PlayerRecord() const {
    if (player.rfind("replay:", 0) != 0) return std::nullopt;
    return std::filesystem::path(player.substr(7));
}

// Limits, defaults and preset sizes are typed into this text by hand, so a change to
// kMaxMatchSeconds, PhonePresets or an accepted flag has to be repeated here. The raw string keeps
// its line breaks and spacing exactly as printed.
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
  stackarena events check [DIR]      check the analytics logs (default: the data folder's
                                     analytics/) against the event catalogue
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
  --safe-area L,T,R,B   in a window: simulate a safe area inset by L, T, R, B pixels
  --phone NAME       in a window: a phone's size and safe area (notch: 1080x2340 portrait,
                     notch-landscape: 2340x1080, hole: 1080x2400); --width, --height and
                     --safe-area given as well take their place
  --help             this text

Number flags take one plain decimal number (no spaces, no hexadecimal, no inf or nan).

Exit status: 0 after a normal run; 1 when the game fails while running (the start scene cannot
be loaded or built, or the profile could not be loaded); 2 for bad usage, no usable data
folder, no game assets or a record that cannot be played.
)";
}

}  // namespace arena
