#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace arena {

/// Float parsing that accepts either "." or "," as the decimal separator.
///
/// The process's number culture is fixed: "." is the decimal separator, and a number reads as
/// [white space][+|-](digits[.digits] | .digits)[(e|E)[+|-]digits][white space], white space
/// being tab, line feed, vertical tab, form feed, carriage return and space. Group separators,
/// hexadecimal and the words for infinity and not-a-number are not numbers.
class FloatUtils {
public:
    FloatUtils() = delete;

    /// The culture's decimal separator.
    static constexpr char DECIMAL_SEPARATOR = '.';

    /// Replaces every "." and "," in `line` by the decimal separator and reads the result as a
    /// float. Throws std::invalid_argument naming the text for a malformed number and
    /// std::out_of_range when the value is beyond the float range; values too small for a float
    /// read as zero of their sign.
    static float Parse(const std::string& line);

    /// Reads `text` as a float in the culture (no separator replacement); nullopt when it is not
    /// a number or beyond the float range.
    static std::optional<float> TryParse(std::string_view text);
};

}  // namespace arena
