/*
 * Pins down text helpers around JSON: re-indenting a document, telling whether a character is
 * escaped, repeating a string and reading a bare array. The formatter works on the text and
 * tolerates unbalanced brackets, whereas GetArray throws SerializationError for cut-off text, a
 * wrong element type or a value that is not an array.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/JsonUtils.h"

namespace arena {
namespace {

TEST(JsonUtils, FormatJsonLaysOutOneValuePerLineWithFourSpacesPerLevel) {
    EXPECT_EQ(JsonUtils::FormatJson(R"({"a":[1,2]})"),
              "{\n"
              "    \"a\" : [\n"
              "        1,\n"
              "        2\n"
              "    ]\n"
              "}");
    // An empty object still gets a line for its missing content, indented one level deeper: 8
    // spaces inside b, which itself sits at level 1.
    EXPECT_EQ(JsonUtils::FormatJson("{ \"a\" :\t1 ,\n \"b\":{}}"),
              "{\n    \"a\" : 1,\n    \"b\" : {\n        \n    }\n}")
        << "whitespace outside strings is dropped and rebuilt";
}

TEST(JsonUtils, FormatJsonKeepsQuotedTextAsItIs) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // A string ends at an unescaped quote of the kind that opened it. Two backslashes before the
    // quote are one escaped backslash, so the string does end there and the comma after it breaks
    // the line.
    const Case cases[] = {
        {R"({"a, b":"x: [y]"})", "{\n    \"a, b\" : \"x: [y]\"\n}"},
        {R"(["say \"hi, you\"",1])", "[\n    \"say \\\"hi, you\\\"\",\n    1\n]"},
        {R"(["ends with \\",1])", "[\n    \"ends with \\\\\",\n    1\n]"},
        {R"(["it's, ok",1])", "[\n    \"it's, ok\",\n    1\n]"},
        {R"(['single, "q"',1])", "[\n    'single, \"q\"',\n    1\n]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(JsonUtils::FormatJson(c.input), c.expected);
    }
}

TEST(JsonUtils, FormatJsonOfUnbalancedTextDoesNotFail) {
    EXPECT_EQ(JsonUtils::FormatJson("}1"), "\n}1");
    EXPECT_EQ(JsonUtils::FormatJson(""), "");
}

TEST(JsonUtils, IsEscapedCountsTheBackslashesRightBefore) {
    struct Case {
        const char* text;
        int index;
        bool expected;
    };
    // An odd run of backslashes directly before the index means escaped: one or three give true,
    // two give false. An index past the end is taken as the end, so 9 on a two-character text
    // looks at the final backslash.
    const Case cases[] = {
        {R"(a")", 1, false},   {R"(\")", 1, true},  {R"(\\")", 2, false}, {R"(\\\")", 3, true},
        {R"(x\y")", 3, false}, {R"(\")", 0, false}, {R"(a\)", 9, true},   {R"(a\)", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.index));
        EXPECT_EQ(JsonUtils::IsEscaped(c.text, c.index), c.expected);
    }
    // An index equal to the size asks about a character that is yet to be appended.
    std::string built = "\"a\\";
    EXPECT_TRUE(JsonUtils::IsEscaped(built, static_cast<int>(built.size())));
}

TEST(JsonUtils, RepeatRepeatsAndTreatsNonPositiveCountsAsNone) {
    EXPECT_EQ(JsonUtils::Repeat("ab", 3), "ababab");
    EXPECT_EQ(JsonUtils::Repeat("ab", 0), "");
    EXPECT_EQ(JsonUtils::Repeat("ab", -2), "");
}

TEST(JsonUtils, GetArrayReadsABareArray) {
    EXPECT_EQ(JsonUtils::GetArray<int>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(JsonUtils::GetArray<std::string>(R"([" a","b"])"),
              (std::vector<std::string>{" a", "b"}));
    EXPECT_TRUE(JsonUtils::GetArray<int>("[]").empty());
    EXPECT_THROW(JsonUtils::GetArray<int>(R"([1,"2"])"), engine::SerializationError);
    EXPECT_THROW(JsonUtils::GetArray<int>("3"), engine::SerializationError);
    EXPECT_THROW(JsonUtils::GetArray<int>("[1,"), engine::SerializationError);
}

}  // namespace
}  // namespace arena
