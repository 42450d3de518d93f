#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "core/formula/Expression.h"

namespace arena {

/// Raised by ExpressionParser::EvaluateExpression; what() is one of the three fixed messages.
class ExpressionParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses arithmetic weight formulas over named parameters.
///
/// Language: numbers ("." decimal separator, independent of the locale), the constants "PI" and
/// "e", parameters (a name whose first character is an ASCII letter, a Latin, Greek or Cyrillic
/// letter, "§" or "$", followed by such letters, ASCII digits or "_"; case-sensitive), brackets,
/// calls NAME(a, b, ...) of sqrt abs ln floor ceiling round sin cos tan asin acos atan atan2 min
/// max rnd, and the operators "," "+" "-" "*" "/" "^", loosest first. Within one bracket level the
/// text splits at every occurrence of the loosest operator present (a-b-c = a+(-b)+(-c),
/// a/b/c = a*(1/b)*(1/c)), except "^", which splits at its first occurrence (a^b^c = a^(b^c)).
/// A bare list is worth its first value; a bracket after a name that is not a function is read
/// as the bracket alone. Missing arguments read as 0, surplus ones are ignored.
///
/// Empty operands: only a leading one is allowed, and only before "+", "-" or "/" (a sign: -x, +x,
/// and /x for 1/x); between or after "+" they are skipped too (2++3, 2+). Any other empty operand
/// fails, including those after "-" or "/" (2--3, 2-+3, 2/-3), which skipping would silently turn
/// into a different number. 2*(-3) and 2^(-1) are the way to write a negative factor or exponent.
///
/// Errors (ExpressionParseError::what()):
/// - "Bracket not closed!": an unmatched "(" or ")" anywhere in the text.
/// - "Reached unexpected end within the parsing tree": nothing where a value must be: an empty
///   text, an empty operand (see above), an empty bracket "()" or list element "min(1,)".
/// - "Can't parse substitude token": a piece without operators that is not a number, a name or a
///   bracket: "2 3", "1.2.3", "#", "2(3)", "(1)(2)", a bare function name "sqrt", a number out of
///   the double range, or nesting deeper than MAX_DEPTH.
class ExpressionParser {
public:
    /// Deepest nesting of brackets, calls and "^" a formula may have.
    static constexpr int MAX_DEPTH = 200;

    /// Registers the constants and functions; "rnd" draws from a generator seeded at random.
    ExpressionParser();
    /// Same, with the "rnd" generator seeded by `seed` so that draws are reproducible.
    explicit ExpressionParser(std::uint64_t seed);
    /// Same, with "rnd" drawing r from `unitDraw`, which must give values in [0, 1); throws
    /// std::invalid_argument for an empty function.
    explicit ExpressionParser(std::function<double()> unitDraw);

    /// Parses `text` into a fresh expression with its own parameters (all 0); throws
    /// ExpressionParseError. Expressions keep the parser's "rnd" generator alive.
    std::shared_ptr<Expression> EvaluateExpression(const std::string& text);

private:
    std::map<std::string, double, std::less<>> _constants;
    std::map<std::string, Expression::Function, std::less<>> _functions;
};

}  // namespace arena
