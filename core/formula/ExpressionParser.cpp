/*
 * Turns formula text into an Expression tree. The constructor fills the tables of constants and
 * functions; EvaluateExpression then checks the brackets and hands the text to a Reader made for
 * that one formula. The Reader splits the text at its loosest operator outside brackets, reads
 * each piece recursively and joins the results with the Expression builders, until only numbers,
 * names, calls and bracketed groups remain. Parameters are collected along the way and handed over
 * with the finished root. Malformed text ends in an ExpressionParseError.
 */
#include "core/formula/ExpressionParser.h"

#include <charconv>
#include <stdexcept>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace arena {

namespace {

constexpr const char* BRACKET_NOT_CLOSED = "Bracket not closed!";
constexpr const char* UNREADABLE_TOKEN = "Can't parse substitude token";
constexpr const char* UNEXPECTED_END = "Reached unexpected end within the parsing tree";

// Ordered from loosest to tightest binding, because Read splits at the first operator it finds and
// that one ends up nearest the root. "1+2*3" splits at "+" first, so the product is computed below
// the sum, giving 7; "-2^2" splits at "-" first and gives -4.
constexpr char OPERATORS[] = {',', '+', '-', '*', '/', '^'};

using Parameters = std::map<std::string, std::shared_ptr<Parameter>>;
using NodePtr = Expression::NodePtr;

bool IsSpace(char c) {
    // A fixed ASCII set, so the bytes of multi-byte letters are not taken for spaces, whatever the
    // locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters of the Latin-1, Latin Extended, Greek and Cyrillic blocks, so names in the designers'
// languages work; other scripts are not name characters and fail to parse instead.
bool IsOtherLetter(char32_t c) {
    // The two excluded code points are the multiplication and division signs, which sit among the
    // Latin-1 letters.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    return (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF);
}

bool IsNameStart(char32_t c) {
    return IsAsciiLetter(c) || IsOtherLetter(c) || c == '$' || c == 0xA7;
}

bool IsNamePart(char32_t c) {
    // Digits and "_" may follow but not begin a name, so a token starting with a digit can only be
    // a number.
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_';
}

// Decodes one UTF-8 sequence at the front of `text` and drops it; nullopt for malformed input.
std::optional<char32_t> PopCodePoint(std::string_view& text) {
    // The text must not be empty. The bytes C3 A9 give 3 from the lead, then (3 << 6) | 0x29 =
    // 0xE9.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        // Refuses continuation bytes as leads, and also C0 and C1, which could only start overlong
        // two-byte forms; that is why the check further down tests just lengths 3 and 4.
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // overlong forms and surrogates are not valid UTF-8
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    // Dropped only after all checks, so malformed input leaves the text as it was.
    text.remove_prefix(length);
    return value;
}

bool IsName(std::string_view text) {
    if (text.empty()) return false;
    bool first = true;
    while (!text.empty()) {
        const std::optional<char32_t> c = PopCodePoint(text);
        if (!c || !(first ? IsNameStart(*c) : IsNamePart(*c))) return false;
        first = false;
    }
    return true;
}

std::optional<double> ParseNumber(std::string_view text) {
    // names are tried first, so from_chars never sees "inf" or "nan" here
    const char c = text.front();
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The whole text has to be consumed: "1e3" gives 1000, while "2x" stops at the x and is
    // refused. A value outside the range of double is refused too.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Index of the ")" that closes the "(" at `open`; the whole text is known to be balanced.
std::size_t MatchingClose(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Pieces of `text` between occurrences of `op` outside brackets, untrimmed; one piece if none.
std::vector<std::string_view> SplitOutsideBrackets(std::string_view text, char op, bool firstOnly) {
    std::vector<std::string_view> pieces;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            --depth;
        } else if (text[i] == op && depth == 0) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
            // The rest of the text stays in one piece, which makes a chain group to the right:
            // "2^3^2" becomes "2" and "3^2", so 2^9 = 512.
            if (firstOnly) break;
        }
    }
    // Pushed even when empty, so "5+" yields "5" and "" and the caller can notice the missing
    // operand.
    pieces.push_back(text.substr(start));
    return pieces;
}

// Recursive reader for a single formula. It gathers that formula's parameters while reading, so a
// new one is needed for each text. It keeps references to the two tables, which must outlive it,
// and expects brackets already checked by CheckBrackets.
class Reader {
public:
    Reader(const std::map<std::string, double, std::less<>>& constants,
           const std::map<std::string, Expression::Function, std::less<>>& functions)
        : _constants(constants), _functions(functions) {}

    NodePtr Read(std::string_view text, int depth) {
        // Bounds the recursion here and, through the depth of the tree, in Evaluate later. Calls
        // that keep the same depth cannot pile up, since a split at any operator but "^" removes
        // all its occurrences outside brackets from the pieces.
        if (depth > ExpressionParser::MAX_DEPTH) throw ExpressionParseError(UNREADABLE_TOKEN);
        text = Trim(text);
        if (text.empty()) throw ExpressionParseError(UNEXPECTED_END);
        for (const char op : OPERATORS) {
            std::vector<std::string_view> pieces = SplitOutsideBrackets(text, op, op == '^');
            if (pieces.size() > 1) return Combine(op, pieces, depth);
        }
        return ReadTerm(text, depth);
    }

    Parameters TakeParameters() { return std::move(_parameters); }

private:
    NodePtr Combine(char op, const std::vector<std::string_view>& pieces, int depth) {
        std::vector<NodePtr> operands;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string_view piece = Trim(pieces[i]);
            if (piece.empty()) {
                // a leading sign, or a doubled/trailing "+", is harmless; elsewhere the operand
                // is missing, and skipping it would change the formula's meaning
                const bool skippable = op == '+' || (i == 0 && (op == '-' || op == '/'));
                if (!skippable) throw ExpressionParseError(UNEXPECTED_END);
                continue;
            }
            // only "^" can chain without brackets, so only it (and brackets) count as nesting
            NodePtr operand = Read(piece, op == '^' ? depth + 1 : depth);
            // The first piece keeps its sign and each later one is negated, so "10-4-3" becomes 10
            // + -4 + -3 = 3, grouping from the left. In "-5" the empty first piece was skipped and
            // 5 is at index 1, so it is negated.
            if (i > 0 && op == '-') operand = Expression::Negate(std::move(operand));
            // The same scheme for division: "12/3/2" becomes 12 * 1/3 * 1/2 = 2, and "/4" gives
            // the reciprocal of 4.
            if (i > 0 && op == '/') operand = Expression::Reciprocal(std::move(operand));
            operands.push_back(std::move(operand));
        }
        // Reached when the text held nothing but skippable signs, such as "+".
        if (operands.empty()) throw ExpressionParseError(UNEXPECTED_END);
        switch (op) {
            case ',':
                return Expression::List(std::move(operands));
            case '^':
                // Both operands exist: the split for "^" stops after two pieces, and an empty one
                // has already thrown.
                return Expression::Power(std::move(operands[0]), std::move(operands[1]));
            case '*':
            case '/':
                return operands.size() == 1 ? std::move(operands[0])
                                            : Expression::Product(std::move(operands));
            default:
                return operands.size() == 1 ? std::move(operands[0])
                                            : Expression::Sum(std::move(operands));
        }
    }

    // A piece without operators outside brackets.
    NodePtr ReadTerm(std::string_view text, int depth) {
        // Read passes only trimmed, non-empty text, so back() is valid here.
        if (text.back() == ')') {
            // The first "(" must be closed by the last character. In "(a)(b)" it closes earlier,
            // so the text is refused; multiplication has to be written out.
            const std::size_t open = text.find('(');
            if (open == std::string_view::npos || MatchingClose(text, open) != text.size() - 1) {
                throw ExpressionParseError(UNREADABLE_TOKEN);
            }
            const std::string_view inner = text.substr(open + 1, text.size() - open - 2);
            const std::string_view name = Trim(text.substr(0, open));
            if (name.empty()) return Read(inner, depth + 1);
            if (!IsName(name)) throw ExpressionParseError(UNREADABLE_TOKEN);
            const auto function = _functions.find(name);
            if (function == _functions.end()) return Read(inner, depth + 1);
            return Expression::Call(function->second, ReadArguments(inner, depth + 1));
        }
        if (const std::optional<double> number = ParseNumber(text)) {
            return Expression::Number(*number);
        }
        if (!IsName(text)) throw ExpressionParseError(UNREADABLE_TOKEN);
        if (const auto constant = _constants.find(text); constant != _constants.end()) {
            // A constant becomes a plain number, not a parameter, so Set and Uses do not find its
            // name.
            return Expression::Number(constant->second);
        }
        // A function name without brackets is an error instead of silently becoming a parameter
        // that reads 0.
        if (_functions.find(text) != _functions.end()) throw ExpressionParseError(UNREADABLE_TOKEN);
        // Every use of a name gets the same object, so in "x*x" one Set reaches both factors. A
        // new parameter starts at 0.
        std::shared_ptr<Parameter>& parameter = _parameters[std::string(text)];
        if (!parameter) parameter = std::make_shared<Parameter>(Parameter{std::string(text), 0});
        return Expression::Variable(parameter);
    }

    std::vector<NodePtr> ReadArguments(std::string_view inner, int depth) {
        std::vector<NodePtr> arguments;
        // No arguments at all is allowed, as in "rnd()", but an empty piece beside a comma makes
        // Read throw.
        if (Trim(inner).empty()) return arguments;
        // Splits at the commas itself, because Read would fold them into a List, whose value is
        // only its first element.
        for (const std::string_view piece : SplitOutsideBrackets(inner, ',', false)) {
            arguments.push_back(Read(piece, depth));
        }
        return arguments;
    }

    const std::map<std::string, double, std::less<>>& _constants;
    const std::map<std::string, Expression::Function, std::less<>>& _functions;
    Parameters _parameters;
};

void CheckBrackets(std::string_view text) {
    int depth = 0;
    for (const char c : text) {
        if (c == '(') ++depth;
        // Checking for a negative depth during the scan catches ")(", where the totals match but
        // the order is wrong.
        if (c == ')' && --depth < 0) throw ExpressionParseError(BRACKET_NOT_CLOSED);
    }
    if (depth != 0) throw ExpressionParseError(BRACKET_NOT_CLOSED);
}

double Argument(std::span<const double> arguments, std::size_t index) {
    // Missing arguments read as 0, so "min(5)" compares 5 with 0 and gives 0.
    return index < arguments.size() ? arguments[index] : 0.0;
}

double RoundHalfToEven(double x) {
    // Infinities and NaN have no fraction to judge and come back unchanged.
    if (!std::isfinite(x)) return x;
    const double floor = std::floor(x);
    const double fraction = x - floor;
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1;
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// NaN in either argument gives NaN, so a broken input stays visible instead of being dropped.
double Min(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return b < a ? b : a;
}

double Max(double a, double b) {
    // The same NaN rule as in Min; std::fmax would return the other argument instead.
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return b > a ? b : a;
}

// 53 random bits scaled by 2^-53: uniform on [0, 1) and never 1, unlike some library
// distributions after rounding.
double UnitDraw(std::mt19937_64& random) {
    // The shift keeps the upper 53 of 64 bits, as many as a double holds exactly, so the
    // conversion does not round and the largest result is 1 - 2^-53.
    return static_cast<double>(random() >> 11) * 0x1.0p-53;
}

}  // namespace

ExpressionParser::ExpressionParser() : ExpressionParser(std::random_device{}()) {}

// The generator sits behind a shared pointer because copying a std::function copies its target.
// All formulas of this parser thus advance one sequence; with a generator held by value, each copy
// would repeat the same numbers.
ExpressionParser::ExpressionParser(std::uint64_t seed)
    : ExpressionParser([random = std::make_shared<std::mt19937_64>(seed)] { return UnitDraw(*random); }) {}

ExpressionParser::ExpressionParser(std::function<double()> unitDraw) {
    // Refused here, since an empty function would otherwise throw only when a formula calls "rnd".
    if (!unitDraw) throw std::invalid_argument("ExpressionParser: the rnd source is empty");
    // Names are matched case-sensitively, so "pi" is an ordinary parameter.
    _constants.emplace("PI", std::numbers::pi);
    _constants.emplace("e", std::numbers::e);

    // These helpers adapt plain functions to the span signature. The stored closures capture only
    // the function pointer, not the parser, so formulas holding them do not depend on its
    // lifetime.
    const auto unary = [this](const char* name, double (*body)(double)) {
        _functions.emplace(name, Expression::Function{1, [body](std::span<const double> args) {
                                                          return body(Argument(args, 0));
                                                      }});
    };
    const auto binary = [this](const char* name, double (*body)(double, double)) {
        _functions.emplace(name, Expression::Function{2, [body](std::span<const double> args) {
                                                          return body(Argument(args, 0),
                                                                      Argument(args, 1));
                                                      }});
    };
    unary("sqrt", [](double x) { return std::sqrt(x); });
    unary("abs", [](double x) { return std::fabs(x); });
    unary("ln", [](double x) { return std::log(x); });
    unary("floor", [](double x) { return std::floor(x); });
    unary("ceiling", [](double x) { return std::ceil(x); });
    unary("round", RoundHalfToEven);
    unary("sin", [](double x) { return std::sin(x); });
    unary("cos", [](double x) { return std::cos(x); });
    unary("tan", [](double x) { return std::tan(x); });
    unary("asin", [](double x) { return std::asin(x); });
    unary("acos", [](double x) { return std::acos(x); });
    unary("atan", [](double x) { return std::atan(x); });
    // The first argument is y, as in std::atan2.
    binary("atan2", [](double y, double x) { return std::atan2(y, x); });
    binary("min", Min);
    binary("max", Max);

    // expressions hold the generator through the function, so they may outlive the parser
    _functions.emplace("rnd",
                       Expression::Function{2, [draw = std::move(unitDraw)](std::span<const double> args) {
                                                // Drawn before the arguments are counted, so each
                                                // call costs one draw in every form. With r = 0.5,
                                                // "rnd()" gives 0.5, "rnd(10)" gives 5 and
                                                // "rnd(5,10)" gives 5 + 0.5 * 5 = 7.5.
                                                const double r = draw();
                                                if (args.empty()) return r;
                                                if (args.size() == 1) return args[0] * r;
                                                return args[0] + r * (args[1] - args[0]);
                                            }});
}

// Only parses; the number comes from calling Value on the result. Brackets are checked first
// because the Reader's splitting and matching rely on balanced text.
std::shared_ptr<Expression> ExpressionParser::EvaluateExpression(const std::string& text) {
    CheckBrackets(text);
    // A new Reader per call gives each formula its own parameters, so setting "x" in one does not
    // affect another.
    Reader reader(_constants, _functions);
    NodePtr root = reader.Read(text, 0);
    // The parameters are taken only after Read has finished collecting them; the Reader's map is
    // moved from and not used again.
    return std::make_shared<Expression>(std::move(root), reader.TakeParameters());
}

}  // namespace arena
