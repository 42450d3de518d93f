/*
 * Checks the formula parser from outside: a text goes in, and the tests compare the value, the
 * parameter names or the error message that comes out. Table rows with values go through
 * RunValueCases to Evaluate, which parses with a fresh parser, sets the listed parameters by name
 * and reads Value once. The later tests keep one expression and change its parameters between
 * reads, or draw from rnd with seeded parsers. A parameter can be set only after parsing, on the
 * expression whose formula reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/formula/ExpressionParser.h"

namespace arena {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = std::numbers::pi;

const std::string BRACKET = "Bracket not closed!";
const std::string UNREADABLE = "Can't parse substitude token";
const std::string END = "Reached unexpected end within the parsing tree";

struct ValueCase {
    std::string text;
    std::vector<std::pair<std::string, double>> parameters;
    double expected;
};

// NaN equals nothing, itself included, so it needs isnan. An infinite expectation needs exact
// equality: the tolerance below would be infinite too and let finite results pass. Finite values
// may differ by 1e-12, scaled up for magnitudes over 1, so 512 allows 5.12e-10 while 0.25 still
// allows 1e-12.
void ExpectValue(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected);
    } else {
        EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
    }
}

double Evaluate(const ValueCase& c) {
    ExpressionParser parser(1);
    std::shared_ptr<Expression> expression = parser.EvaluateExpression(c.text);
    for (const auto& [name, value] : c.parameters) {
        // Set returns false for a name the formula does not read; without this check a typo in a
        // table would leave the real parameter at 0 and blur the cause.
        if (!expression->Set(name, value)) ADD_FAILURE() << "formula does not use " << name;
    }
    return expression->Value();
}

void RunValueCases(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        SCOPED_TRACE("formula \"" + c.text + "\"");
        try {
            ExpectValue(Evaluate(c), c.expected);
        } catch (const ExpressionParseError& error) {
            ADD_FAILURE() << "parse failed: " << error.what();
        }
    }
}

// `levels` brackets around 1, alternately raising to 1 and adding 1: (1+((1+(1^1))^1)).
std::string Nested(int levels) {
    std::string text = "1";
    // i = 0 gives (1^1) = 1, i = 1 gives (1+(1^1)) = 2, i = 2 raises that to 1 and i = 3 makes it
    // 3. The value is therefore 1 + levels / 2 in whole numbers, and for MAX_DEPTH / 2 levels that
    // is the 1 + MAX_DEPTH / 4 expected below.
    for (int i = 0; i < levels; ++i) text = i % 2 ? "(1+" + text + ")" : "(" + text + "^1)";
    return text;
}

TEST(ExpressionParser, ChestWeightFormulasReadTheirCounters) {
    RunValueCases({
        {"TRIES/10", {{"TRIES", 30}}, 3},
        {"TRIES/10", {}, 0},
        {"min(1, GOODS)", {}, 0},
        {"min(1, GOODS)", {{"GOODS", 1}}, 1},
        {"min(1, GOODS)", {{"GOODS", 7}}, 1},
        {"min(1, GOODS)", {{"GOODS", 0.25}}, 0.25},
        {"max(0, 1 - GOODS/3)", {{"GOODS", 2}}, 1.0 / 3},
        {"1", {}, 1},
        {" 1", {}, 1},
    });
}

// From loosest to tightest the order is +, -, *, /, ^. So 1-2*3+4/2 divides at + into -5 and 2,
// giving -3, and -2^2 negates 2^2. Repeated - and / group from the left, ^ from the right: 2^3^2
// is 2^9 = 512. An empty left side counts as 0 for - and as 1 for /, which makes /4 equal 0.25,
// while + ignores it.
TEST(ExpressionParser, OperatorsSplitLoosestFirstAtEveryOccurrence) {
    RunValueCases({
        {"1+2*3", {}, 7},
        {"(1+2)*3", {}, 9},
        // "+" is looser than "-": (10-2)+3, not 10-(2+3)
        {"10-2+3", {}, 11},
        {"a-b-c", {{"a", 10}, {"b", 3}, {"c", 2}}, 5},
        {"a/b/c", {{"a", 24}, {"b", 3}, {"c", 2}}, 4},
        // "*" is looser than "/": (8/2)*4
        {"8/2*4", {}, 16},
        {"2*8/4", {}, 4},
        {"1-2*3+4/2", {}, -3},
        {"2^3^2", {}, 512},
        {"2^3*2", {}, 16},
        {"2*3^2", {}, 18},
        {"2^0.5", {}, std::sqrt(2.0)},
        {"(2^3)^2", {}, 64},
        {"-2*3", {}, -6},
        {"-2^2", {}, -4},
        {"2*(-3)", {}, -6},
        {"2^(-1)", {}, 0.5},
        {"2+-3", {}, -1},
        {"2-(-3)", {}, 5},
        {"-(-3)", {}, 3},
        {"+3", {}, 3},
        {"2++3", {}, 5},
        {"/4", {}, 0.25},
        {" ( 1 + 2 ) * ( 3 - 1 ) ", {}, 6},
        {"((((7))))", {}, 7},
        {Nested(ExpressionParser::MAX_DEPTH / 2), {}, 1 + ExpressionParser::MAX_DEPTH / 4},
    });
}

// Lowercase e alone is the constant, but inside a number such as 1e3 it marks the exponent, as E
// does. An uppercase E standing alone is an ordinary parameter and needs a value from the row.
TEST(ExpressionParser, NumbersConstantsAndNamesAreReadExactly) {
    RunValueCases({
        {"42", {}, 42},
        {"3.5", {}, 3.5},
        {".5", {}, 0.5},
        {"5.", {}, 5},
        {"1e3", {}, 1000},
        {"2.5E1*4", {}, 100},
        {"PI", {}, PI},
        {"e", {}, std::numbers::e},
        {"2*PI*r", {{"r", 0.5}}, PI},
        // names are case-sensitive: these are parameters, not the constants
        {"pi+E", {{"pi", 1}, {"E", 2}}, 3},
        {"§bonus*2", {{"§bonus", 3}}, 6},
        {"$x+1", {{"$x", 1}}, 2},
        {"x1_y2", {{"x1_y2", 4}}, 4},
        {"§", {{"§", 9}}, 9},
        {"Попытки*2", {{"Попытки", 1.5}}, 3},
        {"tries+TRIES", {{"tries", 1}, {"TRIES", 10}}, 11},
        // a name, so never the floating-point literals "inf" or "nan"
        {"inf+nan", {{"inf", 2}, {"nan", 1}}, 3},
    });
}

// Missing arguments are 0, so max(-1) compares -1 with 0 and gives 0; surplus ones are ignored.
// round sends halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. The
// 0.49999999999999994 row rules out rounding by adding 0.5 and taking the floor, because that sum
// comes out as 1.0 in double arithmetic.
TEST(ExpressionParser, FunctionsTakeLeadingArgumentsAndDefaultMissingOnesToZero) {
    RunValueCases({
        {"sqrt(16)", {}, 4},
        {"abs(-3)", {}, 3},
        {"ln(e)", {}, 1},
        {"floor(-2.5)", {}, -3},
        {"ceiling(2.1)", {}, 3},
        {"round(2.5)", {}, 2},
        {"round(3.5)", {}, 4},
        {"round(-2.5)", {}, -2},
        {"round(2.6)", {}, 3},
        {"round(-1.4)", {}, -1},
        {"round(0.49999999999999994)", {}, 0},
        {"sin(PI/2)", {}, 1},
        {"cos(PI)", {}, -1},
        {"tan(PI/4)", {}, 1},
        {"asin(1)", {}, PI / 2},
        {"acos(0)", {}, PI / 2},
        {"atan(1)", {}, PI / 4},
        // first argument is y, second x
        {"atan2(1, 0)", {}, PI / 2},
        {"atan2(0, -1)", {}, PI},
        {"min(3, 2)", {}, 2},
        {"max(3, 2)", {}, 3},
        {"min(-3, 2)", {}, -3},
        {"max(-1)", {}, 0},
        {"min(5)", {}, 0},
        {"sqrt()", {}, 0},
        {"atan2(1)", {}, PI / 2},
        {"max(1, 2, 99)", {}, 2},
        {"sqrt(16, 99)", {}, 4},
        {"max(min(1, 2), 3)", {}, 3},
        {"min(max(1, 2), 3)", {}, 2},
        {"sqrt (16)", {}, 4},
        {"2*sqrt(a*a)+1", {{"a", 3}}, 7},
        {"sqrt((16, 9))", {}, 4},
    });
}

// A name before a bracket that is no known function adds nothing, so foo(1, 2) is worth the list
// 1, 2 and yields 1. Function names are case-sensitive, so Min(4, 1) is such an unknown call and
// gives 4, where min would give 1.
TEST(ExpressionParser, ListsAreWorthTheirFirstValueAndUnknownCallsTheirBracket) {
    RunValueCases({
        {"(1, 2)", {}, 1},
        {"1, 2", {}, 1},
        {"(5, 6)+1", {}, 6},
        {"1+2, 3", {}, 3},
        {"foo(3)", {}, 3},
        {"foo(1, 2)", {}, 1},
        {"PI(2)", {}, 2},
        {"Min(4, 1)", {}, 4},
    });
}

// Nothing here throws: the results follow floating-point division. A formula that divides by a
// counter nobody has set yet gives infinity, as TRIES/GOODS does with GOODS still 0, and callers
// have to expect that.
TEST(ExpressionParser, DivisionByZeroYieldsInfinityOrNaN) {
    RunValueCases({
        {"1/0", {}, INF},
        {"-1/0", {}, -INF},
        {"0/0", {}, NOT_A_NUMBER},
        {"TRIES/GOODS", {{"TRIES", 2}}, INF},
        {"ln(0)", {}, -INF},
        {"sqrt(-1)", {}, NOT_A_NUMBER},
        {"min(0/0, 1)", {}, NOT_A_NUMBER},
        {"round(1/0)", {}, INF},
    });
}

// Brackets are judged before operands, so (2* reports the bracket although an operand is missing
// too, and )( fails despite equal counts. 2*-3 divides at the looser - into 2* and 3, and 2* lacks
// its right side. 1e-5 divides the same way, which leaves 1e, no readable number.
TEST(ExpressionParser, RejectedTextsCarryTheirFixedMessage) {
    struct ErrorCase {
        std::string text;
        std::string message;
    };
    const std::vector<ErrorCase> cases = {
        {"(1+2", BRACKET},
        {"1+2)", BRACKET},
        {")(", BRACKET},
        {"min(1, 2", BRACKET},
        {"((1)", BRACKET},
        {"(2*", BRACKET},
        {"", END},
        {"   ", END},
        {"2*-3", END},
        {"2*", END},
        {"*2", END},
        {"2**3", END},
        {"2^", END},
        {"^2", END},
        {"2^-1", END},
        {"()", END},
        {"foo()", END},
        {"min(1,)", END},
        {"min(,1)", END},
        {"1,", END},
        {",", END},
        {"+", END},
        {"-", END},
        {"/", END},
        {"2*( )", END},
        // an operand missing after "-" or "/" is not skipped: it would silently change the value
        {"2--3", END},
        {"2-+3", END},
        {"2/-3", END},
        {"2/+3", END},
        {"2-", END},
        {"2/", END},
        {"2//3", END},
        {"2 3", UNREADABLE},
        {"1.2.3", UNREADABLE},
        {"#", UNREADABLE},
        {"2(3)", UNREADABLE},
        {"(1)(2)", UNREADABLE},
        {"(1)2", UNREADABLE},
        {"TRIES 2", UNREADABLE},
        {"TRIES GOODS", UNREADABLE},
        {"sqrt", UNREADABLE},
        {"rnd+1", UNREADABLE},
        {"1e", UNREADABLE},
        {"1e-5", UNREADABLE},
        {"0x10", UNREADABLE},
        {"1,5e", UNREADABLE},
        {"_x", UNREADABLE},
        {"a#", UNREADABLE},
        {"a.b", UNREADABLE},
        {"2x", UNREADABLE},
        {"1e999", UNREADABLE},
        {"\xC2", UNREADABLE},
        {"a\xFF", UNREADABLE},
        {"\xE2\x82\xAC", UNREADABLE},
        {Nested(ExpressionParser::MAX_DEPTH + 1), UNREADABLE},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE("formula \"" + c.text.substr(0, 40) + "\"");
        ExpressionParser parser;
        try {
            parser.EvaluateExpression(c.text);
            ADD_FAILURE() << "parsed without error";
        } catch (const ExpressionParseError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(ExpressionParser, ParseErrorIsARuntimeError) {
    ExpressionParser parser;
    EXPECT_THROW(parser.EvaluateExpression("2*"), std::runtime_error);
}

// The names come back sorted and without repeats: a-b-c*a lists a once, and rnd(lo, hi) lists hi
// first. Constants are left out, but y in sqrt(x, y) is listed although sqrt ignores its second
// argument.
TEST(ExpressionParser, ParametersListExactlyTheNamesTheFormulaReads) {
    struct NamesCase {
        std::string text;
        std::vector<std::string> names;
    };
    const std::vector<NamesCase> cases = {
        {"a-b-c*a", {"a", "b", "c"}},
        {"TRIES/10", {"TRIES"}},
        {"min(1, GOODS)", {"GOODS"}},
        {"PI*e*r", {"r"}},
        {"foo(3)", {}},
        {"rnd(lo, hi)", {"hi", "lo"}},
        {"sqrt(x, y)", {"x", "y"}},
        {"42", {}},
    };
    ExpressionParser parser;
    for (const NamesCase& c : cases) {
        SCOPED_TRACE("formula \"" + c.text + "\"");
        const std::shared_ptr<Expression> expression = parser.EvaluateExpression(c.text);
        const std::vector<std::string> names = expression->ParameterNames();
        for (const std::string& name : names) EXPECT_EQ(expression->Get(name), 0) << name;
        EXPECT_EQ(names, c.names);
    }
}

// With TRIES = 2 the sum is 2 + 4 + 2 = 8; with -1 it is -1 - 2 + 0 = -3. Either result would
// differ if one of the three places kept an old value.
TEST(ExpressionParser, OneParameterObjectFeedsEveryUseOfItsName) {
    ExpressionParser parser;
    const std::shared_ptr<Expression> expression =
        parser.EvaluateExpression("TRIES + TRIES*2 + max(TRIES, 0)");
    ASSERT_EQ(expression->ParameterNames(), std::vector<std::string>{"TRIES"});
    EXPECT_EQ(expression->Value(), 0);
    ASSERT_TRUE(expression->Set("TRIES", 2));
    EXPECT_EQ(expression->Value(), 8);
    ASSERT_TRUE(expression->Set("TRIES", -1));
    EXPECT_EQ(expression->Value(), -3);
}

// Both terms equal step, so step 3 gives 30/10 + 3 = 6. A value remembered from the first read
// would stay at 0 and fail from step 1 on.
TEST(ExpressionParser, ValueIsRecomputedAfterEveryParameterChange) {
    ExpressionParser parser;
    const std::shared_ptr<Expression> expression = parser.EvaluateExpression("TRIES/10 + GOODS");
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(expression->Set("TRIES", step * 10));
        ASSERT_TRUE(expression->Set("GOODS", step));
        EXPECT_DOUBLE_EQ(expression->Value(), 2.0 * step);
    }
}

TEST(ExpressionParser, EachParsedFormulaHasItsOwnParameters) {
    ExpressionParser parser;
    const std::shared_ptr<Expression> first = parser.EvaluateExpression("GOODS");
    const std::shared_ptr<Expression> second = parser.EvaluateExpression("GOODS");
    ASSERT_TRUE(first->Set("GOODS", 5));
    EXPECT_EQ(first->Value(), 5);
    EXPECT_EQ(second->Value(), 0);
}

// No argument means 0 to 1, one argument is the upper bound above 0, two are the lower and upper
// bound, and a third is ignored. A draw may equal the lower bound but not the upper, hence GE and
// LT.
TEST(ExpressionParser, RandomDrawsStayWithinTheirBounds) {
    struct RandomCase {
        std::string text;
        double low;
        double high;
    };
    const std::vector<RandomCase> cases = {
        {"rnd()", 0, 1},     {"rnd(10)", 0, 10}, {"rnd(5, 7)", 5, 7}, {"rnd(-2, 2, 100)", -2, 2},
        {"rnd(a, b)", 3, 4},
    };
    ExpressionParser parser(7);
    for (const RandomCase& c : cases) {
        SCOPED_TRACE("formula \"" + c.text + "\"");
        const std::shared_ptr<Expression> expression = parser.EvaluateExpression(c.text);
        if (expression->Uses("a")) {
            ASSERT_TRUE(expression->Set("a", 3));
            ASSERT_TRUE(expression->Set("b", 4));
        }
        constexpr int DRAWS = 20000;
        double lowest = c.high;
        double highest = c.low;
        double sum = 0;
        for (int i = 0; i < DRAWS; ++i) {
            const double value = expression->Value();
            ASSERT_GE(value, c.low);
            ASSERT_LT(value, c.high);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            sum += value;
        }
        const double width = c.high - c.low;
        // uniform: the draws reach both ends and average to the middle
        EXPECT_LT(lowest, c.low + 0.01 * width);
        EXPECT_GT(highest, c.high - 0.01 * width);
        // The mean of 20000 uniform draws strays by about 0.002 of the width (0.29 / sqrt(20000)),
        // so 0.02 leaves a tenfold margin.
        EXPECT_NEAR(sum / DRAWS, c.low + width / 2, 0.02 * width);
    }
}

TEST(ExpressionParser, SeededParsersDrawTheSameSequenceAndOutliveTheirFormulas) {
    std::shared_ptr<Expression> first;
    std::shared_ptr<Expression> second;
    {
        ExpressionParser a(42);
        ExpressionParser b(42);
        first = a.EvaluateExpression("rnd()");
        second = b.EvaluateExpression("rnd(0, 1)");
    }
    // the parsers are gone; their generators live on in the formulas
    std::vector<double> drawn;
    for (int i = 0; i < 50; ++i) {
        const double value = first->Value();
        EXPECT_EQ(value, second->Value());
        drawn.push_back(value);
    }
    // unique compares neighbours only, so the values are sorted first; getting end back means the
    // 50 draws held no repeat and the generator moves on with each Value.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(std::unique(drawn.begin(), drawn.end()), drawn.end());
}

TEST(ExpressionParser, ARejectedFormulaDoesNotSpoilTheParser) {
    ExpressionParser parser;
    EXPECT_THROW(parser.EvaluateExpression("min(1, GOODS"), ExpressionParseError);
    const std::shared_ptr<Expression> expression = parser.EvaluateExpression("min(1, GOODS)");
    EXPECT_EQ(expression->ParameterNames(), std::vector<std::string>{"GOODS"});
    ASSERT_TRUE(expression->Set("GOODS", 3));
    EXPECT_EQ(expression->Value(), 1);
}

// True only when code outside the class can name the member; a private one counts as absent. It
// has to be a template, because only with a dependent type does a failed access turn into false
// rather than a compile error.
template <class T>
concept ExposesParameterTable = requires(T& expression) { expression.Parameters; };

// The evaluator reads its parameter table while it evaluates; callers only ever reach it
// through Set, so a typo cannot add a parameter the formula never reads, and nothing can swap
// out or drop one that it does.
TEST(ExpressionParameters, AreSetOnlyByNameAndOnlyWhenTheFormulaUsesThem) {
    EXPECT_FALSE(ExposesParameterTable<Expression>);

    ExpressionParser parser;
    const std::shared_ptr<Expression> expression = parser.EvaluateExpression("TRIES/10 + GOODS");
    EXPECT_FALSE(expression->Set("tries", 50)) << "names are case-sensitive";
    EXPECT_FALSE(expression->Set("COUNT", 1));
    EXPECT_EQ(expression->ParameterNames(), (std::vector<std::string>{"GOODS", "TRIES"}));
    EXPECT_EQ(expression->Value(), 0);
    EXPECT_TRUE(expression->Set("TRIES", 30));
    EXPECT_TRUE(expression->Set("GOODS", 1));
    EXPECT_DOUBLE_EQ(expression->Value(), 4);
    EXPECT_EQ(expression->Get("TRIES"), 30);
}

}  // namespace
}  // namespace arena
