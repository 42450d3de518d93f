#include "rewards/ChestPartItem.h"

namespace arena {

std::shared_ptr<arena::Expression> ChestPartItem::Expression() const {
    if (_expression) return _expression;
    auto parser = std::make_shared<ExpressionParser>();
    // a throw here leaves _expression unset, so the next use parses again
    _expression = parser->EvaluateExpression(WeightFormula);
    _expressionParser = std::move(parser);
    return _expression;
}

std::string ChestPartItem::StringAmount() const {
    if (MinAmount == MaxAmount) return std::to_string(MinAmount);
    return std::to_string(MinAmount) + "-" + std::to_string(MaxAmount);
}

}  // namespace arena
