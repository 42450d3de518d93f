/*
 * Evaluates one formula from the command line with named parameters and prints its value.
 * Arguments are turned into assignments first, then the formula is parsed, the parameters are set
 * on it and the result is written, so a bad argument ends the command before any parsing.
 */
#include "app/commands/FormulaCommand.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/formula/ExpressionParser.h"

namespace arena {

namespace {

constexpr int USAGE_ERROR = 2;

struct Assignment {
    std::string Name;
    double Value = 0;
};

// Only a finite number written in full is accepted, so a typo is never read as 0 or as a prefix.
std::optional<Assignment> ParseAssignment(std::string_view text) {
    // Splits at the first '=', and the name before it must not be empty. "a=b=1" gives the value
    // "b=1", which is refused as a number.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    const std::string_view value = text.substr(equals + 1);
    if (value.empty()) return std::nullopt;
    Assignment assignment{std::string(text.substr(0, equals)), 0};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(),
                                              assignment.Value, std::chars_format::general);
    // Each test stops a different input: "1e999" is out of range, "1.5x" leaves `end` at the x,
    // and "inf" parses but is not finite.
    if (error != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(assignment.Value)) {
        return std::nullopt;
    }
    return assignment;
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 0.1 prints as "0.1"; 64 characters are ample for that.
std::string FormatValue(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

int RunFormulaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "usage: stackarena formula EXPR [NAME=VALUE ...]\n";
        return USAGE_ERROR;
    }

    std::vector<Assignment> assignments;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::optional<Assignment> assignment = ParseAssignment(args[i]);
        if (!assignment) {
            err << "error: bad parameter assignment '" << args[i]
                << "' (expected NAME=VALUE with a finite number)\n";
            return USAGE_ERROR;
        }
        assignments.push_back(std::move(*assignment));
    }

    std::shared_ptr<Expression> expression;
    try {
        ExpressionParser parser;
        expression = parser.EvaluateExpression(args[0]);
    } catch (const ExpressionParseError& error) {
        err << "error: " << error.what() << "\n";
        return USAGE_ERROR;
    }

    for (const Assignment& assignment : assignments) {
        // A name the formula lacks only warns; the value is still printed and the exit code stays
        // 0.
        if (!expression->Set(assignment.Name, assignment.Value))
            err << "warning: parameter '" << assignment.Name << "' is not used by the formula\n";
    }

    out << FormatValue(expression->Value()) << "\n";
    return 0;
}

}  // namespace arena
