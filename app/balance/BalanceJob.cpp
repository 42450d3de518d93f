/*
 * Turns balance arguments into a bounded set of matches and lets several processes share it. Parse
 * fills the options and the job, ToJson and FromJson carry the job as text, and Matches expands it
 * into a numbered list from which Shard takes its part. The numbering depends only on the job's
 * levels, bots and seeds, so processes holding the same job agree on which match belongs to whom
 * without talking to each other.
 */
#include "app/balance/BalanceJob.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/MatchRun.h"
#include "app/StrictNumber.h"

namespace arena {

namespace {

// Limits both the --seeds count and the whole job.
constexpr long long kMaxMatches = 100000;

// Both bounds are inclusive. Text that is no number and a number too large for T end in the same
// error as one out of range, so callers need no further check.
template <class T>
T Number(const std::string& flag, const std::string& text, T min, T max) {
    const std::optional<T> value = StrictNumber<T>(text);
    if (!value || *value < min || *value > max)
        throw UsageError(flag + ": '" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return *value;
}

// Keeps empty parts, and text without the separator gives one part: "1,,2" gives "1", "" and "2".
// Number then refuses the empty one, so a stray comma is an error and is not skipped.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

// Seeds vary fastest, then bots, then levels. The position is the list's size before the match is
// added, so it counts from 0; changing the loop order would renumber the matches and move them
// between shards.
std::vector<BalanceJob::Match> BalanceJob::Matches() const {
    std::vector<Match> list;
    for (int level = firstLevel; level <= lastLevel; ++level)
        for (int b : bots)
            for (uint32_t seed : seeds) list.push_back(Match{level, b, seed, static_cast<int>(list.size())});
    return list;
}

// The index counts from 1 and positions from 0, hence the subtraction. Shard 2 of 3 gets positions
// 1, 4, 7 and so on. Dealing matches out in turn spreads the levels over the shards, and together
// the shards cover each match once.
std::vector<BalanceJob::Match> BalanceJob::Shard(int index, int count) const {
    std::vector<Match> slice;
    for (const Match& m : Matches())
        if (m.position % count == index - 1) slice.push_back(m);
    return slice;
}

std::string BalanceJob::ToJson() const {
    char time[32];
    // Nine significant digits are enough to restore the same float. Going through text keeps the
    // widened double's extra digits out of the document: 0.1f is written as 0.100000001.
    std::snprintf(time, sizeof time, "%.9g", static_cast<double>(matchTime));
    nlohmann::ordered_json doc;
    // Becomes a two-element array, read back by index in FromJson.
    doc["levels"] = {firstLevel, lastLevel};
    doc["bots"] = bots;
    doc["seeds"] = seeds;
    doc["player"] = player;
    doc["matchTime"] = std::stod(time);
    doc["build"] = build;
    return doc.dump();
}

BalanceJob BalanceJob::FromJson(const std::string& text) {
    BalanceJob job;
    try {
        // Broken JSON, a missing key and a value of the wrong type all throw from the library's
        // exception base, so the one handler below covers them. Every key is required.
        const auto doc = nlohmann::json::parse(text);
        job.firstLevel = doc.at("levels").at(0).get<int>();
        job.lastLevel = doc.at("levels").at(1).get<int>();
        job.bots = doc.at("bots").get<std::vector<int>>();
        job.seeds = doc.at("seeds").get<std::vector<uint32_t>>();
        job.player = doc.at("player").get<std::string>();
        job.matchTime = doc.at("matchTime").get<float>();
        job.build = doc.at("build").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("the job description is damaged: ") + e.what());
    }
    return job;
}

BalanceOptions BalanceOptions::Parse(const std::vector<std::string>& args) {
    BalanceOptions o;
    bool seedsGiven = false, seedGiven = false;
    int seedCount = 10;
    uint32_t oneSeed = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own increment then lands on the next flag. It
        // must be called once per flag, and its result kept if needed twice.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--levels") {
            const std::string& text = value();
            // "2-5" gives levels 2 to 5 and "3" gives level 3 alone. A leading minus, as in "-3",
            // leaves an empty first part, which Number refuses.
            const std::vector<std::string> ends = Split(text, '-');
            if (ends.size() > 2) throw UsageError("--levels: '" + text + "' is not A-B (level indexes from 0)");
            const int max = std::numeric_limits<int>::max();
            o.job.firstLevel = Number<int>("--levels", ends[0], 0, max);
            o.job.lastLevel = ends.size() == 2 ? Number<int>("--levels", ends[1], 0, max) : o.job.firstLevel;
            if (o.job.lastLevel < o.job.firstLevel)
                throw UsageError("--levels: '" + text + "' ends before it starts");
        } else if (a == "--bots") {
            // A repeated --bots replaces the earlier list instead of adding to it.
            o.job.bots.clear();
            for (const std::string& n : Split(value(), ','))
                o.job.bots.push_back(Number<int>("--bots", n, 1, MAX_BOTS));
            o.botsGiven = true;
        } else if (a == "--seeds") {
            seedCount = Number<int>(a, value(), 1, static_cast<int>(kMaxMatches));
            seedsGiven = true;
        } else if (a == "--seed") {
            oneSeed = Number<uint32_t>(a, value(), 0, std::numeric_limits<uint32_t>::max());
            seedGiven = true;
        } else if (a == "--player") {
            // the same words as the match runner's flag, checked by its parser
            CommandLine::Parse({"--player", value()});
            // value() has already moved i, so args[i] is now the player word and not the flag.
            o.job.player = args[i];
        } else if (a == "--match-time") {
            o.job.matchTime = CommandLine::Parse({"--match-time", value()}).matchTime;
        } else if (a == "--jobs") {
            o.jobs = Number<int>(a, value(), 1, 1024);
        } else if (a == "--shard") {
            const std::string& text = value();
            const std::vector<std::string> parts = Split(text, '/');
            if (parts.size() != 2) throw UsageError("--shard: '" + text + "' is not I/N (shard I of N, from 1)");
            // The count is read before the index because it is the index's upper bound: "4/3" is
            // refused.
            o.shardCount = Number<int>("--shard", parts[1], 1, 100000);
            o.shardIndex = Number<int>("--shard", parts[0], 1, o.shardCount);
        } else if (a == "--out") {
            const std::string& dir = value();
            if (dir.empty()) throw UsageError("--out needs a folder");
            o.out = dir;
        } else {
            throw UsageError("balance: unknown argument '" + a + "' (see --help)");
        }
    }
    // Checked after the loop, so the order of the two flags does not matter. With neither, the
    // seeds are 1 to 10.
    if (seedsGiven && seedGiven) throw UsageError("--seeds and --seed: give one of them");
    if (seedGiven) o.job.seeds = {oneSeed};
    else
        for (int s = 1; s <= seedCount; ++s) o.job.seeds.push_back(static_cast<uint32_t>(s));
    // Worked out before any list is built, so an oversized job costs no memory. Widening first
    // matters, since levels 0 to the largest int are one more than an int holds. An empty bots
    // list counts as one: 5 levels, no bots given and 10 seeds make 50.
    const long long count = (static_cast<long long>(o.job.lastLevel) - o.job.firstLevel + 1) *
                            static_cast<long long>(std::max<size_t>(o.job.bots.size(), 1)) *
                            static_cast<long long>(o.job.seeds.size());
    if (count > kMaxMatches)
        throw UsageError("balance: " + std::to_string(count) + " matches in one job; at most " +
                         std::to_string(kMaxMatches) + " (split it with --levels)");
    return o;
}

}  // namespace arena
