/*
 * Reads the current time as seconds since 1970 and turns a span of seconds into clock text. Both
 * readings ask one shared override first and fall back to the system clock when it is empty, so
 * setting it changes them together. The formatting uses no clock at all.
 */
#include "core/TimeUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace arena {

namespace {

// two digits at least, the sign in front of them
std::string TwoDigits(long long value) {
    char text[32];
    // The sign is printed apart because the width in %02lld would count it: -5 would come out as
    // "-5", not "-05".
    std::snprintf(text, sizeof text, "%s%02lld", value < 0 ? "-" : "", std::llabs(value));
    return text;
}

std::function<double()>& ClockOverride() {
    static std::function<double()> clock;
    return clock;
}

}  // namespace

std::uint32_t TimeUtils::EpochNow() {
    if (const auto& clock = ClockOverride())
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(clock())));
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return static_cast<std::uint32_t>((now - time).count());
}

double TimeUtils::EpochNowDouble() {
    if (const auto& clock = ClockOverride()) return clock();
    return std::chrono::duration<double>(std::chrono::system_clock::now() - time).count();
}

void TimeUtils::SetClock(std::function<double()> clock) {
    ClockOverride() = std::move(clock);
}

std::string TimeUtils::format(double timeInSeconds) {
    if (std::isnan(timeInSeconds))
        throw std::invalid_argument("TimeUtils::format: the time is not a number");
    const double millis = timeInSeconds * 1000.0;
    // the largest span of 100-ns ticks a signed 64-bit count holds, in milliseconds
    constexpr double kMaxMillis = 922337203685477.0;
    // Written as a negated <= so that infinity is rejected too, before the cast to an integer.
    if (!(std::fabs(millis) <= kMaxMillis))
        throw std::out_of_range("TimeUtils::format: the time span is too long");
    // Adding half before the truncating cast rounds to the nearest millisecond: 59.9996 s becomes
    // 60000 and prints "00:01:00", while 59.9994 s becomes 59999 and prints "00:00:59".
    const auto total = static_cast<long long>(millis >= 0 ? millis + 0.5 : millis - 0.5);
    const long long totalSeconds = total / 1000;  // truncates toward zero, as do the parts
    const long long hours = totalSeconds / 3600 % 24;
    const long long minutes = totalSeconds / 60 % 60;
    const long long seconds = totalSeconds % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace arena
