/*
 * Loads small JSON assets built in memory and checks what validation says about their chests. The
 * text is put together from a shared resource fragment and the chests of the test, then goes
 * through one loading helper. Faults arrive as a thrown StaticDataError that carries a list of
 * problems, while warnings are read from a container that did load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/StaticDataContainer.h"
#include "data/StaticDataError.h"
#include "engine/reflect/DataAsset.h"

namespace arena {
namespace {

// The type has to be registered before the text is parsed, because the asset names it in "type".
// Validation errors pass through as exceptions. An asset of another class would give null from the
// cast, so tests that use the result check it first.
std::shared_ptr<StaticDataContainer> LoadData(const std::string& fields) {
    engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
    // The fields argument must be a whole JSON object with its braces. The label passed here is
    // the prefix of the expected messages.
    auto asset = engine::DataAsset::LoadText(
        R"({"type": "StaticDataContainer", "fields": )" + fields + "}", "test.asset.json");
    return std::dynamic_pointer_cast<StaticDataContainer>(asset);
}

// A member without surrounding braces; the tests add those and the comma that follows it.
const std::string RESOURCES = R"("ResourcesStatic": [{"Ident": "coins"}, {"Ident": "gems"}])";

TEST(ChestValidation, EachFaultIsOneLineNamingChestAndField) {
    struct Case {
        std::string name;
        std::string chests;  // the ChestsStatic list and any BaseParams
        std::vector<std::string> problems;
    };
    // Good and bad entries are mixed to show where a rule starts. Price amounts 0 and -2 are
    // reported, but 1 is not. A range from 0 to -1 breaks two rules and gives two lines. 'Tries'
    // is refused beside TRIES, so parameter names are case-sensitive.
    const std::vector<Case> cases = {
        {"min amount above max",
         R"("ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "coins", "MinAmount": 5, "MaxAmount": 2}]}])",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0].MinAmount: above MaxAmount (5 > 2)"}},
        {"negative amounts",
         R"("ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "coins", "MinAmount": -3, "MaxAmount": 4},
             {"Ident": "gems", "MinAmount": 0, "MaxAmount": -1, "WeightFormula": "2"}]}])",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0].MinAmount: may not be negative (is -3)",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Items[1].MaxAmount: may not be negative (is -1)",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Items[1].MinAmount: above MaxAmount (0 > -1)"}},
        {"price amounts of 0 or less",
         R"("ChestsStatic": [{"Ident": "box", "Price": [{"Ident": "coins", "Amount": 0},
             {"Ident": "gems", "Amount": -2}, {"Ident": "gems", "Amount": 1}]}])",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Price[0].Amount: must be above 0 (is 0)",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Price[1].Amount: must be above 0 (is -2)"}},
        {"a Social price line after the first",
         R"("ChestsStatic": [{"Ident": "box", "Price": [{"Ident": "coins", "Amount": 5},
             {"Type": 2, "Ident": "box", "Amount": 3}]}])",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Price[1].Type: a Social line must be the "
          "first price line"}},
        {"a first-grant chest with a price",
         R"("ChestsStatic": [{"Ident": "starter", "Price": [{"Ident": "coins", "Amount": 5}]}, {"Ident": "free"}],
            "BaseParams": {"UserFirstInitChests": ["free", "starter"], "AndroidUserFirstInitChests": ["starter"]})",
         {"test.asset.json: BaseParams.UserFirstInitChests[1]: chest 'starter': Price: a first-grant "
          "chest may not have a price",
          "test.asset.json: BaseParams.AndroidUserFirstInitChests[0]: chest 'starter': Price: a "
          "first-grant chest may not have a price"}},
        {"a formula reading a parameter no chest provides",
         R"("ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "coins", "WeightFormula": "TRIES/10 + Tries"},
             {"Ident": "gems", "WeightFormula": "min(1, GOODS) * LEVEL"}]}])",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0].WeightFormula: 'TRIES/10 + Tries' "
          "reads the parameter 'Tries', which no chest provides (only TRIES and GOODS)",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Items[1].WeightFormula: 'min(1, GOODS) * "
          "LEVEL' reads the parameter 'LEVEL', which no chest provides (only TRIES and GOODS)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LoadData("{" + RESOURCES + ", " + c.chests + "}");
            ADD_FAILURE() << "the asset loaded";
        } catch (const StaticDataError& e) {
            // Compares the whole list, so an extra, missing or reordered line fails as well as
            // wrong wording.
            EXPECT_EQ(e.Problems, c.problems);
        }
    }
}

// Uses values right at the accepted edge: a range of 0 to 0, equal amounts of 2, a price of 1, a
// Social line in first place and a first-grant chest without a price.
TEST(ChestValidation, SoundChestsLoadWithoutProblems) {
    auto data = LoadData("{" + RESOURCES + R"(, "ChestsStatic": [
        {"Ident": "starter", "Items": [{"Ident": "coins", "MinAmount": 0, "MaxAmount": 0}]},
        {"Ident": "shop", "Price": [{"Type": 2, "Ident": "shop", "Amount": 1}, {"Ident": "coins", "Amount": 1}],
         "Items": [{"Ident": "gems", "MinAmount": 2, "MaxAmount": 2, "WeightFormula": "TRIES + GOODS"}]}],
        "BaseParams": {"UserFirstInitChests": ["starter"]}})");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Warnings().empty());
}

// Items[1] draws gems by formula, so its draws also raise the GOODS that Items[3] reads. Items[0]
// has no formula and does not count. Items[2] is the only coins part and gets no warning.
TEST(ChestValidation, WarnsWhenAFormulaCountsDrawsThatOtherPartsShare) {
    // The js delimiter is needed because a formula ends in a parenthesis and a quote, which would
    // close a plain raw string early.
    auto data = LoadData("{" + RESOURCES + R"js(, "ChestsStatic": [{"Ident": "box", "Items": [
        {"Ident": "gems", "MinAmount": 10, "MaxAmount": 10},
        {"Ident": "gems", "WeightFormula": "2"},
        {"Ident": "coins", "WeightFormula": "1 - min(1, GOODS)"},
        {"Ident": "gems", "WeightFormula": "1 - min(1, GOODS)"}]}]})js");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Warnings(),
              std::vector<std::string>{
                  "test.asset.json: ChestsStatic[0] (Ident 'box'): Items[3].WeightFormula: GOODS "
                  "counts the draws of Resource 'gems', which Items[1] of this chest also grants; its "
                  "draws raise this part's GOODS too"})
        << "constant parts never raise GOODS, and a part alone with its item does not share";
}

}  // namespace
}  // namespace arena
