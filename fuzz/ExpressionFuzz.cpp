// The formula evaluator: any text either parses into an expression that can be evaluated, or
// fails with one of the three fixed messages; the same text always gets the same answer.
#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "core/formula/ExpressionParser.h"

using arena::ExpressionParseError;
using arena::ExpressionParser;

namespace {

bool IsFixedMessage(const std::string& message) {
    return message == "Bracket not closed!" || message == "Reached unexpected end within the parsing tree" ||
           message == "Can't parse substitude token";
}

// the outcome of one parse: the error message, or "" for a parsed expression
std::string Parse(ExpressionParser& parser, const std::string& text, std::shared_ptr<arena::Expression>& out) {
    try {
        out = parser.EvaluateExpression(text);
        fuzzing::Check(out != nullptr, "EvaluateExpression returned no expression");
        return "";
    } catch (const ExpressionParseError& e) {
        fuzzing::Check(IsFixedMessage(e.what()), std::string("unexpected parse message: ") + e.what());
        return e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ExpressionParser parser(7);
    const std::string text = fuzzing::Text(data, size);
    std::shared_ptr<arena::Expression> first, second;
    const std::string outcome = Parse(parser, text, first);
    fuzzing::Check(Parse(parser, text, second) == outcome, "the same text parsed two ways");
    if (!first) return 0;
    for (const std::string& name : first->ParameterNames()) {
        fuzzing::Check(first->Uses(name), "a listed parameter the formula does not use");
        fuzzing::Check(first->Set(name, 2.5), "a listed parameter that cannot be set");
    }
    (void)first->Value();  // any double, NaN included; it must not crash or throw
    return 0;
}
