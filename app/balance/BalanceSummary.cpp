/*
 * Condenses the rows of a balance run into figures per level and bot count, then renders them as
 * JSON or as a text table. Grouping comes first and supplies counts, intervals and quantiles at
 * full precision; rounding happens only in the two renderers. The JSON side does its own grouping
 * from the rows, while the table takes groups already made.
 */
#include "app/balance/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

namespace arena {

namespace {

// The 97.5 % point of the standard normal distribution, which leaves 2.5 % on either side.
constexpr double kZ95 = 1.959963984540054;

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// A braced list of pairs that begin with a string becomes a JSON object; ordered_json keeps the
// members in this order.
nlohmann::ordered_json RateJson(const Rate& r) {
    return {{"count", r.count}, {"rate", Round4(r.rate)}, {"low", Round4(r.low)}, {"high", Round4(r.high)}};
}

}  // namespace

// The interval's centre is pulled from the plain share towards one half, more strongly the fewer
// matches there are. 5 of 10 gives about 0.237 to 0.763. 0 of 10 gives 0 to about 0.278, so a few
// matches without a win do not pass for certainty.
Rate WilsonRate(int count, int total) {
    Rate r;
    r.count = count;
    if (total <= 0) {
        r.high = 1.0;
        return r;
    }
    const double n = total, p = count / n, z2 = kZ95 * kZ95;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = kZ95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / denominator;
    r.rate = p;
    // The clamps absorb rounding errors at shares of 0 and 1, where an end of the interval falls
    // on the limit itself.
    r.low = std::max(0.0, centre - half);
    r.high = std::min(1.0, centre + half);
    return r;
}

// Takes position (size - 1) * p and interpolates there: for 10, 20, 30, 40 and p = 0.25 the
// position is 0.75, giving 17.5. The values must be in ascending order.
double Quantile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0.0;
    const double h = (static_cast<double>(sorted.size()) - 1.0) * p;
    const size_t lo = static_cast<size_t>(std::floor(h));
    // Reached at p = 1 or with a single value, where there is no right neighbour to read.
    if (lo + 1 >= sorted.size()) return sorted.back();
    return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

std::vector<BalanceGroup> Summarise(const std::vector<BalanceRow>& rows) {
    // The key pair gives the output its order. A group exists only once a row has been added to
    // it, so front() and the division by g.matches below always have a member. The pointers refer
    // to `rows`.
    std::map<std::pair<int, int>, std::vector<const BalanceRow*>> byGroup;
    for (const BalanceRow& r : rows) byGroup[{r.levelIndex, r.bots}].push_back(&r);
    std::vector<BalanceGroup> groups;
    for (const auto& [key, members] : byGroup) {
        BalanceGroup g;
        g.levelIndex = key.first;
        g.bots = key.second;
        g.levelName = members.front()->levelName;
        g.matches = static_cast<int>(members.size());
        int wins = 0, fails = 0, timeouts = 0;
        long long knockOuts = 0;
        std::vector<double> times;
        for (const BalanceRow* r : members) {
            wins += r->result == "win";
            fails += r->result == "fail";
            timeouts += r->result == "timeout";
            knockOuts += r->knockOuts;
            // Timeouts count here too, so the quartiles cover all matches of the group, unlike the
            // histogram in the picture.
            times.push_back(r->gameTime);
        }
        std::sort(times.begin(), times.end());
        g.win = WilsonRate(wins, g.matches);
        g.fail = WilsonRate(fails, g.matches);
        g.timeout = WilsonRate(timeouts, g.matches);
        g.timeQ1 = Quantile(times, 0.25);
        g.timeMedian = Quantile(times, 0.5);
        g.timeQ3 = Quantile(times, 0.75);
        g.knockOutsPerMatch = static_cast<double>(knockOuts) / g.matches;
        groups.push_back(g);
    }
    return groups;
}

std::string SummaryJson(const BalanceJob& job, int planned, const std::vector<BalanceRow>& rows) {
    nlohmann::ordered_json doc;
    // Parsed back so that the job is nested as an object instead of a quoted string.
    doc["job"] = nlohmann::ordered_json::parse(job.ToJson());
    doc["matchesPlanned"] = planned;
    doc["matchesPlayed"] = rows.size();
    doc["complete"] = static_cast<int>(rows.size()) == planned;
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const BalanceGroup& g : Summarise(rows)) {
        groups.push_back({{"levelIndex", g.levelIndex},
                          {"level", g.levelName},
                          {"bots", g.bots},
                          {"matches", g.matches},
                          {"win", RateJson(g.win)},
                          {"fail", RateJson(g.fail)},
                          {"timeout", RateJson(g.timeout)},
                          {"matchTimeQuartiles", {Round4(g.timeQ1), Round4(g.timeMedian), Round4(g.timeQ3)}},
                          {"knockOutsPerMatch", Round4(g.knockOutsPerMatch)}});
    }
    doc["groups"] = groups;
    return doc.dump(2) + "\n";
}

std::string SummaryTable(const std::vector<BalanceGroup>& groups) {
    std::string table =
        "level  name            bots  matches  win                 fail                timeout             "
        "time q1 / median / q3 s   KO/match\n";
    auto rate = [](const Rate& r) {
        char text[64];
        std::snprintf(text, sizeof text, "%3.0f%% [%3.0f-%3.0f%%]", r.rate * 100.0, r.low * 100.0, r.high * 100.0);
        return std::string(text);
    };
    for (const BalanceGroup& g : groups) {
        char line[320];
        // Each share is 15 characters wide, such as " 50% [ 24- 76%]", and is padded to 18 to
        // match the header. The name is cut at 14 so that it cannot shift the columns. The strings
        // from `rate` live until the call ends.
        std::snprintf(line, sizeof line, "%5d  %-14.14s  %4d  %7d  %-18s  %-18s  %-18s  %6.1f / %6.1f / %6.1f    %8.2f\n",
                      g.levelIndex, g.levelName.c_str(), g.bots, g.matches, rate(g.win).c_str(), rate(g.fail).c_str(),
                      rate(g.timeout).c_str(), g.timeQ1, g.timeMedian, g.timeQ3, g.knockOutsPerMatch);
        table += line;
    }
    return table;
}

}  // namespace arena
