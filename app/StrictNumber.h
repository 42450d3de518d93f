#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace arena {

/// The number `text` spells, or nothing: the whole text must be one decimal number with no
/// space around it, no sign but a leading '-', no hexadecimal, and (for reals) a finite value
/// that the type holds ("inf", "nan" and overflowing exponents are refused). Every number a
/// command-line flag or command argument takes is read with this, so they all agree on what
/// a number is; the caller checks the range and names the flag.
template <class T>
std::optional<T> StrictNumber(std::string_view text) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

}  // namespace arena
