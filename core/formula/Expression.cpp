/*
 * Builds formula trees and computes their values. The static builders wrap each operation in a
 * node that is not changed afterwards and shares its children by pointer. An Expression keeps the
 * root and a map from names to parameters. Set writes into a parameter object that the variable
 * nodes point to as well, so the next Value call, which walks the tree recursively from the root,
 * sees the new number without any rebuilding.
 */
#include "core/formula/Expression.h"

#include <array>
#include <cassert>
#include <cmath>
#include <utility>

namespace arena {

// One struct serves all kinds: Number reads Constant, Variable reads Input, Call reads Callee and
// Children, and the others read Children alone. Evaluate does not check that the matching field is
// filled, so the builders must do it.
struct Expression::Node {
    enum class Kind { Number, Variable, Sum, Product, Negate, Reciprocal, Power, List, Call };

    Kind NodeKind = Kind::Number;
    double Constant = 0;
    std::shared_ptr<Parameter> Input;
    std::vector<NodePtr> Children;
    Function Callee;

    double Evaluate() const {
        switch (NodeKind) {
            case Kind::Number:
                return Constant;
            case Kind::Variable:
                return Input->Value;
            // Subtraction has no kind of its own: the parser turns a - b into the Sum of a and
            // Negate(b), and a / b likewise into a Product with a Reciprocal.
            case Kind::Sum: {
                double sum = 0;
                for (const NodePtr& child : Children) sum += child->Evaluate();
                return sum;
            }
            case Kind::Product: {
                double product = 1;
                for (const NodePtr& child : Children) product *= child->Evaluate();
                return product;
            }
            case Kind::Negate:
                return -Children[0]->Evaluate();
            case Kind::Reciprocal:
                return 1.0 / Children[0]->Evaluate();
            case Kind::Power:
                return std::pow(Children[0]->Evaluate(), Children[1]->Evaluate());
            case Kind::List:
                // The later elements are not evaluated, so a "rnd" among them draws nothing.
                return Children[0]->Evaluate();
            case Kind::Call: {
                // Call trims the children to Arity and asserts that Arity fits MAX_ARGUMENTS,
                // which keeps the index inside this fixed buffer. The span covers only the
                // arguments given, so a body can tell a missing one from a zero.
                std::array<double, MAX_ARGUMENTS> arguments{};
                for (std::size_t i = 0; i < Children.size(); ++i) {
                    arguments[i] = Children[i]->Evaluate();
                }
                return Callee.Body(std::span<const double>(arguments.data(), Children.size()));
            }
        }
        return 0;
    }
};

namespace {

Expression::NodePtr MakeNode(Expression::Node node) {
    return std::make_shared<const Expression::Node>(std::move(node));
}

Expression::NodePtr MakeComposite(Expression::Node::Kind kind,
                                  std::vector<Expression::NodePtr> children) {
    Expression::Node node;
    node.NodeKind = kind;
    node.Children = std::move(children);
    return MakeNode(std::move(node));
}

}  // namespace

Expression::NodePtr Expression::Number(double value) {
    // A fresh node already has Kind::Number, so only the constant needs setting.
    Node node;
    node.Constant = value;
    return MakeNode(std::move(node));
}

Expression::NodePtr Expression::Variable(std::shared_ptr<Parameter> parameter) {
    assert(parameter);
    Node node;
    node.NodeKind = Node::Kind::Variable;
    node.Input = std::move(parameter);
    return MakeNode(std::move(node));
}

Expression::NodePtr Expression::Sum(std::vector<NodePtr> terms) {
    return MakeComposite(Node::Kind::Sum, std::move(terms));
}

Expression::NodePtr Expression::Product(std::vector<NodePtr> factors) {
    return MakeComposite(Node::Kind::Product, std::move(factors));
}

Expression::NodePtr Expression::Negate(NodePtr operand) {
    return MakeComposite(Node::Kind::Negate, {std::move(operand)});
}

Expression::NodePtr Expression::Reciprocal(NodePtr operand) {
    return MakeComposite(Node::Kind::Reciprocal, {std::move(operand)});
}

Expression::NodePtr Expression::Power(NodePtr base, NodePtr exponent) {
    return MakeComposite(Node::Kind::Power, {std::move(base), std::move(exponent)});
}

Expression::NodePtr Expression::List(std::vector<NodePtr> elements) {
    assert(!elements.empty());
    return MakeComposite(Node::Kind::List, std::move(elements));
}

Expression::NodePtr Expression::Call(Function function, std::vector<NodePtr> arguments) {
    assert(function.Body && function.Arity <= MAX_ARGUMENTS);
    // surplus arguments are dropped here so evaluation never spends time (or draws) on them
    if (arguments.size() > function.Arity) arguments.resize(function.Arity);
    Node node;
    node.NodeKind = Node::Kind::Call;
    node.Children = std::move(arguments);
    node.Callee = std::move(function);
    return MakeNode(std::move(node));
}

// The member map has a transparent comparator and so is a different type, which is why the entries
// are copied as a range. The copied pointers still lead to the parameter objects that the nodes
// read.
Expression::Expression(NodePtr root, std::map<std::string, std::shared_ptr<Parameter>> parameters)
    : _parameters(parameters.begin(), parameters.end()), _root(std::move(root)) {
    assert(_root);
}

bool Expression::Set(std::string_view name, double value) {
    const auto found = _parameters.find(name);
    if (found == _parameters.end()) return false;
    // Writes through the shared pointer; replacing the pointer instead would leave the tree
    // reading the old object.
    found->second->Value = value;
    return true;
}

bool Expression::Uses(std::string_view name) const {
    return _parameters.find(name) != _parameters.end();
}

double Expression::Get(std::string_view name) const {
    const auto found = _parameters.find(name);
    return found == _parameters.end() ? 0.0 : found->second->Value;
}

std::vector<std::string> Expression::ParameterNames() const {
    std::vector<std::string> names;
    names.reserve(_parameters.size());
    // The map iterates in key order, which gives the sorted result.
    for (const auto& entry : _parameters) names.push_back(entry.first);
    return names;
}

double Expression::Value() const {
    return _root->Evaluate();
}

}  // namespace arena
