#pragma once

#include <memory>
#include <string>

#include "core/formula/Expression.h"
#include "core/formula/ExpressionParser.h"
#include "data/chests/ItemData.h"

namespace arena {

/// A reward part of a chest with its weight formula over TRIES and GOODS.
/// Weight "0" or "" makes a constant part (always granted); anything else joins the random draw.
class ChestPartItem : public ItemData {
public:
    std::string WeightFormula = "0";

    /// The parameters a formula may read: the chest's openings before this one, and the earlier
    /// draws from the chest of parts with this part's kind and Ident (one counter for all of them).
    static constexpr const char* TRIES = "TRIES";
    static constexpr const char* GOODS = "GOODS";

    template <class V>
    void Reflect(V& v) {
        ItemData::Reflect(v);
        v("WeightFormula", WeightFormula);
    }

    /// The parsed WeightFormula, parsed on the first call and then kept (callers Set its
    /// parameters before reading Value); its "rnd" draws from engine::Random.
    /// Throws ExpressionParseError for a formula that does not parse, which stays unparsed, so
    /// the next call parses again.
    const std::shared_ptr<arena::Expression>& Expression() const;
    /// WeightFormula is exactly "0" or exactly "" (text comparison, no trimming).
    bool IsConstantReward() const { return WeightFormula == "0" || WeightFormula.empty(); }
    /// WeightFormula is exactly "1" (text comparison, no trimming).
    bool IsConstantWeight() const { return WeightFormula == "1"; }
    /// "3" for bounds 3 and 3; "1-5" for bounds 1 and 5.
    std::string StringAmount() const;

private:
    mutable std::shared_ptr<ExpressionParser> _expressionParser;
    mutable std::shared_ptr<arena::Expression> _expression;
};

}  // namespace arena
