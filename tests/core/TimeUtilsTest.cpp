#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TimeUtils.h"

using namespace arena;

TEST(TimeUtils, EpochNowIsWholeUtcSecondsSince1970) {
    // std::time may read a coarse clock that lags the precise one by a tick, so the bounds come
    // from the precise clock too; otherwise a read just after a whole second fails the check
    const auto wholeSeconds = [] {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
            .time_since_epoch()
            .count();
    };
    const auto before = wholeSeconds();
    const std::uint32_t now = TimeUtils::EpochNow();
    const double precise = TimeUtils::EpochNowDouble();
    const auto after = wholeSeconds();
    EXPECT_GE(now, static_cast<std::uint32_t>(before));
    EXPECT_LE(now, static_cast<std::uint32_t>(after));
    EXPECT_GE(precise, static_cast<double>(now));
    EXPECT_LT(precise, static_cast<double>(after) + 1.0);
    EXPECT_NE(precise, std::floor(precise))
        << "the double form keeps the fraction (a whole second exactly: one chance in 10^9)";
}

TEST(TimeUtils, FormatShowsTheTimeOfDayOfTheRoundedSpan) {
    struct Case {
        double seconds;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, "00:00:00"},          {3725, "01:02:05"},
        {90000, "01:00:00"},  // a whole day is dropped
        {86399, "23:59:59"},      {360000 + 61, "04:01:01"},
        {59.9996, "00:01:00"},     // rounded to whole milliseconds first
        {59.9994, "00:00:59"},     // then the fraction of a second is cut
        {86399.9996, "00:00:00"},  // rounding can carry into the next day
        {-3725, "-01:-02:-05"},    // each part of a negative span is negative
        {-0.4, "00:00:00"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.seconds);
        EXPECT_EQ(TimeUtils::format(k.seconds), k.expected);
    }
}

TEST(TimeUtils, FormatRejectsValuesThatAreNoTimeSpan) {
    EXPECT_THROW(TimeUtils::format(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(TimeUtils::format(std::numeric_limits<double>::infinity()), std::out_of_range);
    EXPECT_THROW(TimeUtils::format(-1e300), std::out_of_range);
    EXPECT_NO_THROW(TimeUtils::format(9.2e11));
}
