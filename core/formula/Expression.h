#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formula/Parameter.h"

namespace arena {

/// A parsed formula: a tree of nodes over shared named parameters, evaluated afresh on every
/// Value() call. Built by ExpressionParser; not safe to evaluate from two threads at once when it
/// calls "rnd" (the generator is shared with its parser).
class Expression {
public:
    struct Node;
    using NodePtr = std::shared_ptr<const Node>;

    /// Most arguments a registered function may read.
    static constexpr std::size_t MAX_ARGUMENTS = 2;

    /// A callable of the formula language: receives the first min(given, Arity) argument values,
    /// so it can tell missing arguments apart (missing ones read as 0 by convention).
    struct Function {
        std::size_t Arity = 0;
        std::function<double(std::span<const double>)> Body;
    };

    /// Node builders; the parser composes the tree from these.
    static NodePtr Number(double value);
    static NodePtr Variable(std::shared_ptr<Parameter> parameter);
    static NodePtr Sum(std::vector<NodePtr> terms);
    static NodePtr Product(std::vector<NodePtr> factors);
    static NodePtr Negate(NodePtr operand);
    static NodePtr Reciprocal(NodePtr operand);
    static NodePtr Power(NodePtr base, NodePtr exponent);
    /// A comma-separated list; its value is its first element's.
    static NodePtr List(std::vector<NodePtr> elements);
    /// A call; only the first function.Arity arguments are kept (surplus ones are ignored).
    static NodePtr Call(Function function, std::vector<NodePtr> arguments);

    /// Takes the tree and the parameters it refers to (by name).
    Expression(NodePtr root, std::map<std::string, std::shared_ptr<Parameter>> parameters);

    /// Gives the parameter `name` the value read by every later Value(). Returns false, and
    /// changes nothing, when the formula does not use that name (names are case-sensitive).
    bool Set(std::string_view name, double value);
    /// Whether the formula reads a parameter of that name.
    bool Uses(std::string_view name) const;
    /// The value last set for `name`; 0 when never set or not used.
    double Get(std::string_view name) const;
    /// Every parameter name the formula reads, sorted.
    std::vector<std::string> ParameterNames() const;

    /// The formula's value for the current parameter values; never throws (x/0 gives inf or NaN).
    double Value() const;

private:
    // the nodes hold the same parameter objects; only Set writes them, so nothing outside can
    // swap or drop a parameter the tree reads
    std::map<std::string, std::shared_ptr<Parameter>, std::less<>> _parameters;
    NodePtr _root;
};

}  // namespace arena
