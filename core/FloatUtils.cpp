/*
 * Turns text into floats under one fixed grammar that does not depend on the process locale. Read
 * does the work: it trims white space, walks the sign, digits and exponent by hand, then lets
 * from_chars compute the value. Parse first unifies the separators and turns a failed outcome into
 * an exception, while TryParse passes its text on unchanged and folds both failures into nullopt.
 */
#include "core/FloatUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace arena {

namespace {

enum class Outcome { Number, Malformed, Overflow };

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

Outcome Read(std::string_view text, float& out) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    const std::string_view s = text.substr(begin, end - begin);

    // the grammar is checked here; from_chars alone would also take "inf", "nan" and hex forms
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed here because from_chars rejects a leading plus. A minus is applied to
    // the finished value instead, so "-0" reads as negative zero.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissaBegin = i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
    const std::size_t intEnd = i;
    if (i < s.size() && s[i] == FloatUtils::DECIMAL_SEPARATOR) {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return Outcome::Malformed;
    const std::size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        if (i == s.size() || !IsDigit(s[i])) return Outcome::Malformed;
        // Capping after each digit stops a long run of exponent digits from overflowing the
        // integer, while the loop still consumes them all.
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return Outcome::Malformed;

    float value = 0.0f;
    const char* first = s.data() + mantissaBegin;
    const auto [ptr, ec] =
        std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc() && ptr == s.data() + s.size()) {
        out = negative ? -value : value;
        return Outcome::Number;
    }
    if (ec != std::errc::result_out_of_range) return Outcome::Malformed;

    // out of range: the decimal order of magnitude tells overflow from underflow
    long long order = 0;
    std::size_t lead = mantissaBegin;
    while (lead < intEnd && s[lead] == '0') ++lead;
    if (lead < intEnd) {
        order = static_cast<long long>(intEnd - lead);
    } else {
        std::size_t f = intEnd + 1;
        while (f < mantissaEnd && s[f] == '0') ++f;
        order = -static_cast<long long>(f - intEnd - 1);
    }
    // "1e39" has order 1 and exponent 39, and 40 means overflow; "1e-50" gives 1 - 50 = -49 and
    // reads as zero. "0.001e50" skips two fraction zeros for order -2, and 48 is again overflow.
    if (order + exponent > 0) return Outcome::Overflow;
    out = negative ? -0.0f : 0.0f;
    return Outcome::Number;
}

}  // namespace

float FloatUtils::Parse(const std::string& line) {
    std::string text = line;
    // "1,5" and "1.5" both read as 1.5, whereas "1,234.5" becomes "1.234.5" and is malformed, so
    // grouped digits are refused.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '.' || c == ','; }, DECIMAL_SEPARATOR);
    float value = 0.0f;
    switch (Read(text, value)) {
        case Outcome::Number:
            return value;
        case Outcome::Overflow:
            throw std::out_of_range("FloatUtils::Parse: \"" + line +
                                    "\" is beyond the range of a float");
        case Outcome::Malformed:
            break;
    }
    throw std::invalid_argument("FloatUtils::Parse: \"" + line + "\" is not a number");
}

std::optional<float> FloatUtils::TryParse(std::string_view text) {
    float value = 0.0f;
    if (Read(text, value) == Outcome::Number) return value;
    return std::nullopt;
}

}  // namespace arena
