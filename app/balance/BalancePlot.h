#pragma once

#include <string>
#include <vector>

#include "app/balance/BalanceJob.h"
#include "app/balance/BalanceRow.h"

namespace arena {

/// The balance picture, drawn once as PNG and once as SVG bytes: above, the win rate by level
/// index with its 95 % interval as a bar, one line per bot count; below, a histogram of the
/// times of the decided matches, wins and fails stacked, with the count of timeouts (which all
/// end at the match time). The drawing library stays inside BalancePlot.cpp.
struct BalancePlot {
    std::string png;
    std::string svg;
};

/// Throws std::runtime_error when the drawing library fails (it names the library's reason).
BalancePlot DrawBalancePlot(const BalanceJob& job, const std::vector<BalanceRow>& rows);

}  // namespace arena
