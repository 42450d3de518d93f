/*
 * Pins down two ways of turning text into a float. Parse takes a dot or a comma as the decimal
 * separator and throws on bad input. TryParse takes the dot form and answers with an empty
 * optional instead of throwing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FloatUtils.h"

using namespace arena;

TEST(FloatUtils, ParseTakesEitherSeparator) {
    struct Case {
        std::string text;
        float expected;
    };
    const std::vector<Case> cases = {
        {"1.5", 1.5f},     {"1,5", 1.5f},
        {"-2,25", -2.25f}, {"+7", 7.0f},
        {"42", 42.0f},     {" 3.5\t", 3.5f},
        {".5", 0.5f},      {",5", 0.5f},
        {"5.", 5.0f},      {"1e3", 1000.0f},
        {"2,5E-1", 0.25f}, {"-0", -0.0f},
        {"1e-50", 0.0f},   {"3.4028234e38", 3.4028234e38f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_FLOAT_EQ(FloatUtils::Parse(k.text), k.expected);
    }
    // EXPECT_FLOAT_EQ treats 0.0 and -0.0 as equal, so the sign kept through underflow needs
    // signbit.
    EXPECT_TRUE(std::signbit(FloatUtils::Parse("-1e-50")));
}

TEST(FloatUtils, ParseRejectsMalformedNumbersNamingTheText) {
    for (const std::string text : {"", " ", "abc", "1.2.3", "1,000.5", "1e", "1e+", "--1", "+-1",
                                   "1 2", "0x10", "inf", "nan", "Infinity", "1f", "e5", ".", "-"}) {
        SCOPED_TRACE(text);
        try {
            (void)FloatUtils::Parse(text);
            // Non-fatal, so the loop goes on to the remaining texts.
            ADD_FAILURE() << "parsed";
        } catch (const std::invalid_argument& e) {
            // The quotes are part of the search; without them the single-space case would match
            // any message containing a space.
            EXPECT_NE(std::string(e.what()).find("\"" + text + "\""), std::string::npos)
                << e.what();
        }
    }
    // 1e39 exceeds the largest float, about 3.4e38, and throws, whereas the tiny 1e-50 above
    // becomes 0.
    EXPECT_THROW((void)FloatUtils::Parse("1e39"), std::out_of_range);
    EXPECT_THROW((void)FloatUtils::Parse("-1000000000000000000000000000000000000000"),
                 std::out_of_range);
}

TEST(FloatUtils, TryParseReadsOnlyTheCultureForm) {
    EXPECT_EQ(FloatUtils::TryParse("0.25"), 0.25f);
    EXPECT_EQ(FloatUtils::TryParse("-12"), -12.0f);
    EXPECT_EQ(FloatUtils::TryParse("1,5"), std::nullopt) << "no comma replacement here";
    EXPECT_EQ(FloatUtils::TryParse("1e39"), std::nullopt);
    EXPECT_EQ(FloatUtils::TryParse("x"), std::nullopt);
}
