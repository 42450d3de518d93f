/*
 * Builds English ordinals from the last one or two digits of a number.
 */
#include "core/TextUtils.h"

namespace arena {

std::string TextUtils::ToOrdinal(int num) {
    std::string text = std::to_string(num);
    if (num <= 0) return text;
    const int lastTwo = num % 100;
    // Tested before the last digit, so 112 gives "112th" although it ends in 2.
    if (lastTwo >= 11 && lastTwo <= 13) return text + "th";
    switch (num % 10) {
        case 1:
            return text + "st";
        case 2:
            return text + "nd";
        case 3:
            return text + "rd";
        default:
            return text + "th";
    }
}

}  // namespace arena
