#pragma once

#include <string>

namespace arena {

/// Text formatting helpers.
class TextUtils {
public:
    TextUtils() = delete;

    /// English ordinal: 1st, 2nd, 3rd, 4th, 11th-13th, 21st, 111th...; numbers up to 0 come back
    /// as plain numbers without a suffix.
    static std::string ToOrdinal(int num);
};

}  // namespace arena
