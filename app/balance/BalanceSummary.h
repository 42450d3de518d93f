#pragma once

#include <string>
#include <vector>

#include "app/balance/BalanceJob.h"
#include "app/balance/BalanceRow.h"

namespace arena {

/// A share with its 95 % Wilson score interval.
struct Rate {
    int count = 0;
    double rate = 0.0;
    double low = 0.0;
    double high = 0.0;
};
/// `count` of `total` (a total of 0 gives 0 in [0, 1]).
Rate WilsonRate(int count, int total);

/// The `p` quantile (0..1) of sorted values, interpolating between neighbours; 0 when empty.
double Quantile(const std::vector<double>& sorted, double p);

/// The figures of one level index and bot count.
struct BalanceGroup {
    int levelIndex = 0;
    std::string levelName;
    int bots = 0;
    int matches = 0;
    Rate win, fail, timeout;
    /// Game seconds of the matches: lower quartile, median, upper quartile.
    double timeQ1 = 0.0, timeMedian = 0.0, timeQ3 = 0.0;
    double knockOutsPerMatch = 0.0;
};

/// The rows grouped by level index, then bot count (both ascending).
std::vector<BalanceGroup> Summarise(const std::vector<BalanceRow>& rows);

/// summary.json: the job, how many of its matches were played, and each group's figures, all
/// rounded to 4 decimals. Nothing read from the wall clock goes in, so the same rows always
/// give the same bytes.
std::string SummaryJson(const BalanceJob& job, int planned, const std::vector<BalanceRow>& rows);

/// The table printed on stdout, one line per group.
std::string SummaryTable(const std::vector<BalanceGroup>& groups);

}  // namespace arena
