/*
 * Checks the English ordinal text of an int against a table of edge cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/TextUtils.h"

using namespace arena;

TEST(TextUtils, OrdinalsFollowEnglishSuffixRules) {
    struct Case {
        int num;
        std::string expected;
    };
    // The last two digits matter: 101 ends in 01 and takes "st", while 111 ends in 11 and takes
    // "th". INT_MIN is listed because its negation does not fit in an int.
    const std::vector<Case> cases = {
        {1, "1st"},
        {2, "2nd"},
        {3, "3rd"},
        {4, "4th"},
        {10, "10th"},
        {11, "11th"},
        {12, "12th"},
        {13, "13th"},
        {14, "14th"},
        {21, "21st"},
        {22, "22nd"},
        {23, "23rd"},
        {100, "100th"},
        {101, "101st"},
        {111, "111th"},
        {112, "112th"},
        {113, "113th"},
        {1012, "1012th"},
        {1002, "1002nd"},
        {INT_MAX, "2147483647th"},
        // up to zero: the plain number
        {0, "0"},
        {-1, "-1"},
        {-3, "-3"},
        {-11, "-11"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.num);
        EXPECT_EQ(TextUtils::ToOrdinal(k.num), k.expected);
    }
}
