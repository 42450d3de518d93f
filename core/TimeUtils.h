#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace arena {

/// Wall-clock time stamps and a time-of-day format.
class TimeUtils {
public:
    TimeUtils() = delete;

    /// Whole seconds from 1970-01-01 00:00:00 UTC to now, fractions cut off: the framework's
    /// time stamp for everything it stores or compares.
    static std::uint32_t EpochNow();
    /// The same interval with its fraction.
    static double EpochNowDouble();
    /// Replaces the clock behind EpochNow and EpochNowDouble by `clock` (seconds since 1970);
    /// an empty function goes back to the system clock. For tests and simulations, which must
    /// not depend on the wall clock; main thread only.
    static void SetClock(std::function<double()> clock);

    /// "HH:MM:SS" of a span of `timeInSeconds` rounded to whole milliseconds (halves away from
    /// zero); whole days are dropped, so 90000 gives "01:00:00". Parts of a negative span carry
    /// their own minus sign ("-01:-02:-05"). Throws std::invalid_argument for NaN and
    /// std::out_of_range for a span beyond about 29 000 years.
    static std::string format(double timeInSeconds);

private:
    static constexpr std::chrono::sys_seconds time{};  // 1970-01-01 00:00:00 UTC
};

}  // namespace arena
