/*
 * Runs the formula command over a table of argument lists and compares code, output and error
 * text. The expression comes first and NAME=VALUE pairs follow. Accepted input prints one number
 * and exits 0, while rejected input prints nothing on out and exits 2.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/commands/FormulaCommand.h"

namespace arena {
namespace {

TEST(FormulaCommand, PrintsTheValueOrRejectsTheInput) {
    struct Case {
        std::vector<std::string> args;
        int expectedCode;
        std::string expectedOut;
        // substrings that must all appear in the error stream; none means it stays empty
        std::vector<std::string> expectedErr;
    };
    // A name without a value counts as 0, so TRIES/10 alone gives 0 and x+1 gives 1. Of two values
    // for one name the last wins, and a value that the expression does not use only causes a
    // warning. Division by zero prints inf as an ordinary result, but nan is refused as an input.
    const std::vector<Case> cases = {
        {{"TRIES/10", "TRIES=30"}, 0, "3\n", {}},
        {{"TRIES/10"}, 0, "0\n", {}},
        {{"min(1, GOODS)", "GOODS=0.5"}, 0, "0.5\n", {}},
        {{"a-b", "a=1", "b=-2.5"}, 0, "3.5\n", {}},
        {{"a", "a=1", "a=4"}, 0, "4\n", {}},
        {{"1/3"}, 0, "0.3333333333333333\n", {}},
        {{"2^0.5"}, 0, "1.4142135623730951\n", {}},
        {{"1/0"}, 0, "inf\n", {}},
        {{"x+1", "y=2"}, 0, "1\n", {"warning", "'y'"}},
        {{}, 2, "", {"usage: stackarena formula EXPR"}},
        {{"2*-3"}, 2, "", {"error: Reached unexpected end within the parsing tree"}},
        {{"(1"}, 2, "", {"error: Bracket not closed!"}},
        {{"2 3"}, 2, "", {"error: Can't parse substitude token"}},
        {{"x", "x"}, 2, "", {"error:", "'x'"}},
        {{"x", "x=abc"}, 2, "", {"error:", "'x=abc'"}},
        {{"x", "x=1.5kg"}, 2, "", {"'x=1.5kg'"}},
        {{"x", "x="}, 2, "", {"'x='"}},
        {{"x", "=3"}, 2, "", {"'=3'"}},
        {{"x", "x=nan"}, 2, "", {"'x=nan'"}},
        {{"x", "x=1,5"}, 2, "", {"'x=1,5'"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        // The brackets keep arguments that contain spaces, such as "min(1, GOODS)", apart in the
        // failure message.
        for (const std::string& arg : c.args) joined += " [" + arg + "]";
        SCOPED_TRACE("args" + joined);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunFormulaCommand(c.args, out, err), c.expectedCode);
        EXPECT_EQ(out.str(), c.expectedOut);
        if (c.expectedErr.empty()) {
            EXPECT_EQ(err.str(), "");
        }
        for (const std::string& part : c.expectedErr) {
            EXPECT_NE(err.str().find(part), std::string::npos)
                << "missing \"" << part << "\" in " << err.str();
        }
    }
}

}  // namespace
}  // namespace arena
