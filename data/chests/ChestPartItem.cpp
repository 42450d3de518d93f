#include "data/chests/ChestPartItem.h"

#include <functional>

#include "engine/platform/Random.h"

namespace arena {

const std::shared_ptr<arena::Expression>& ChestPartItem::Expression() const {
    if (_expression) return _expression;
    // "rnd" in a weight draws from the shared generator, so a seeded run repeats exactly
    auto parser = std::make_shared<ExpressionParser>(std::function<double()>([] {
        constexpr int STEPS = 1 << 30;
        return engine::Random::Range(0, STEPS) / static_cast<double>(STEPS);
    }));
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
