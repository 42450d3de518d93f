/*
 * Checks how chests sort their parts, evaluate weight formulas and turn contents and prices into
 * display text. A part belongs to the constant or the random rewards by the exact text of its
 * formula, and both the sorted lists and the parsed formulas are kept after first use. Tests of
 * names and prices use a fixture that registers a localisation manager and a small catalogue; the
 * others run without a registry. Expected names are localisation keys such as Resources.N1.Name,
 * because the fixture sets up no translations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/formula/ExpressionParser.h"
#include "data/StaticDataContainer.h"
#include "data/chests/ChestStaticData.h"
#include "data/chests/ChestUtils.h"
#include "data/chests/UserItemData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"

namespace arena {
namespace {

// Parts are made as shared objects because the tests compare them by identity. The default range
// of 1 to 1 serves tests in which the amount does not matter.
std::shared_ptr<ChestPartItem> Part(ChestPartItemType type, const std::string& ident,
                                    const std::string& formula, int min = 1, int max = 1) {
    auto part = std::make_shared<ChestPartItem>();
    part->Type = type;
    part->Ident = ident;
    part->WeightFormula = formula;
    part->MinAmount = min;
    part->MaxAmount = max;
    return part;
}

template <class T>
std::shared_ptr<T> Entry(const std::string& ident) {
    auto entry = std::make_shared<T>();
    entry->Ident = ident;
    return entry;
}

// A running registry with the localisation manager and a small catalogue.
class ChestCatalogue : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine has to stay above registry,
    // whose initialiser creates a GameObject.
    engine::Engine engine;
    GameManager* registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
    std::shared_ptr<StaticDataContainer> data = std::make_shared<StaticDataContainer>();

    void SetUp() override {
        registry->AddManager<LocalizationManager>();
        registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
        // The container is already registered at this point. The registry shares the same object,
        // so entries added now are found by later lookups.
        data->ResourcesStatic = {Entry<ResourceStaticData>("N1"), Entry<ResourceStaticData>("N2")};
        data->ChestsStatic = {Entry<ChestStaticData>("box")};
    }
};

// The formula is compared as text and not evaluated: "0" and the empty formula are constant, while
// " 0" and "0.0" count as random. "1" has a constant weight, yet its part is still a random
// reward.
TEST(ChestParts, FormulasSortPartsIntoConstantAndRandomByExactText) {
    struct Case {
        std::string formula;
        bool constant;
        bool constantWeight;
    };
    const std::vector<Case> cases = {
        {"0", true, false},    {"", true, false},          {"1", false, true},
        {" 1", false, false},  {"1 ", false, false},       {" 0", false, false},
        {"0.0", false, false}, {"TRIES/10", false, false},
    };
    ChestStaticData chest;
    for (const auto& c : cases)
        chest.Items.push_back(Part(ChestPartItemType::Resource, "r", c.formula));

    std::vector<std::shared_ptr<ChestPartItem>> constant, random;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("formula '" + cases[i].formula + "'");
        EXPECT_EQ(chest.Items[i]->IsConstantReward(), cases[i].constant);
        EXPECT_EQ(chest.Items[i]->IsConstantWeight(), cases[i].constantWeight);
        (cases[i].constant ? constant : random).push_back(chest.Items[i]);
    }
    // Comparing vectors of shared_ptr compares addresses, so equal copies of the parts would fail.
    EXPECT_EQ(chest.ConstantReward(), constant) << "the same part objects, in Items order";
    EXPECT_EQ(chest.RandomReward(), random);

    // built once: later edits of Items do not reach the lists
    chest.Items.push_back(Part(ChestPartItemType::Resource, "late", "0"));
    // The late part has the formula "0" and would belong here if the list were built again. Items
    // must therefore be complete before either list is first asked for.
    EXPECT_EQ(chest.ConstantReward(), constant);
}

TEST(ChestParts, StringAmountShowsOneNumberOrTheRange) {
    struct Case {
        int min, max;
        std::string text;
    };
    // Equal bounds give one number; otherwise both are joined by a dash as they stand. Bounds are
    // not sorted, so 7 and 2 give "7-2", and a minus sign stays, so -2 and 4 give "-2-4".
    for (const Case& c : std::vector<Case>{
             {3, 3, "3"}, {1, 5, "1-5"}, {0, 0, "0"}, {-2, 4, "-2-4"}, {7, 2, "7-2"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Part(ChestPartItemType::Resource, "r", "0", c.min, c.max)->StringAmount(),
                  c.text);
    }
    EXPECT_EQ(UserItemData(ChestPartItemType::Social, "s", -15).StringAmount(), "-15");
}

TEST(ChestParts, TheParsedFormulaIsKeptAndAFailedParseIsRetried) {
    auto part = Part(ChestPartItemType::Resource, "r", "TRIES/10");
    auto first = part->Expression();
    ASSERT_NE(first, nullptr);
    // Set must accept a name used in the formula; with TRIES at 30 the value is 30 / 10 = 3.
    ASSERT_TRUE(first->Set("TRIES", 30));
    auto again = part->Expression();
    EXPECT_EQ(again, first) << "parsed once";
    EXPECT_DOUBLE_EQ(again->Value(), 3) << "parameters set on the kept formula stay set";
    // Changing the text after the first parse has no effect on this part: the value stays 3 and
    // does not become 99.
    part->WeightFormula = "99";
    EXPECT_DOUBLE_EQ(part->Expression()->Value(), 3) << "the kept formula is not re-read";

    auto broken = Part(ChestPartItemType::Resource, "r", "(TRIES");
    EXPECT_THROW(broken->Expression(), ExpressionParseError);
    EXPECT_THROW(broken->Expression(), ExpressionParseError) << "a failure is not kept as a result";
    // Since the failed parse left nothing behind, the corrected text is read on the next call.
    broken->WeightFormula = "min(1, GOODS)";
    auto repaired = broken->Expression();
    ASSERT_NE(repaired, nullptr);
    // A parameter that has not been set counts as 0, so min(1, 0) gives 0. With GOODS at 4 below,
    // min(1, 4) gives 1.
    EXPECT_DOUBLE_EQ(repaired->Value(), 0);
    ASSERT_TRUE(repaired->Set("GOODS", 4));
    EXPECT_DOUBLE_EQ(broken->Expression()->Value(), 1);
}

TEST(ChestParts, CopiesOfAChestShareTheirPartObjects) {
    ChestStaticData chest;
    chest.Items = {Part(ChestPartItemType::Resource, "r", "GOODS")};
    ASSERT_TRUE(chest.Items[0]->Expression()->Set("GOODS", 2));
    // Copying the chest copies the pointers in Items, not the parts. The GOODS value set through
    // the original is therefore seen through the copy, and the same holds for later changes to a
    // part.
    ChestStaticData copy = chest;
    EXPECT_EQ(copy.RandomReward().front(), chest.Items[0]);
    EXPECT_DOUBLE_EQ(copy.RandomReward().front()->Expression()->Value(), 2);
}

// Each price line adds its amount followed directly by its name, so 10 of N1 and 5 of N2 run
// together in one string.
TEST_F(ChestCatalogue, PriceTextJoinsAmountsAndNamesWithoutSeparators) {
    struct Case {
        std::string name;
        std::vector<UserItemData> price;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"two resource lines",
         {{ChestPartItemType::Resource, "N1", 10}, {ChestPartItemType::Resource, "N2", 5}},
         "10Resources.N1.Name5Resources.N2.Name"},
        {"a chest line", {{ChestPartItemType::Chest, "box", 2}}, "2Chests.box.Name"},
        {"an empty price", {}, ""},
        {"an Ident missing from the catalogue shows the Ident",
         {{ChestPartItemType::Resource, "gold", 3}},
         "3gold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChestStaticData chest;
        chest.Price = c.price;
        EXPECT_EQ(chest.GetStringPrice(), c.text);
    }
}

TEST_F(ChestCatalogue, AStoreProductShowsTheStorePriceWhateverItsOtherLines) {
    ChestStaticData product;
    product.Ident = "gem_pack";
    // The Social line makes this a store product. The whole text then comes from the store, and
    // the 10 of N1 is not added to it.
    product.Price = {{ChestPartItemType::Social, "gem_pack", 5},
                     {ChestPartItemType::Resource, "N1", 10}};
    EXPECT_EQ(product.GetStringPrice(), "") << "no shop has set the store's price text";

    // The function is set on the class and not on one chest, so it applies to other chests as well
    // until it is replaced.
    ChestStaticData::SetStorePriceText(
        [](const ChestStaticData& p) { return p.Ident + " " + std::to_string(p.Price.front().Amount); });
    EXPECT_EQ(product.GetStringPrice(), "gem_pack 5") << "the store prices it";
    product.Price = {{ChestPartItemType::Resource, "N1", 10}};
    EXPECT_EQ(product.GetStringPrice(), "10Resources.N1.Name") << "not a store product: the store is not asked";
    // An empty function brings back the state without a store, where the text is empty. This also
    // keeps the setting from reaching later tests; the checks above use EXPECT, so a failed one
    // does not skip this line.
    ChestStaticData::SetStorePriceText({});
    product.Price = {{ChestPartItemType::Social, "gem_pack", 5}};
    EXPECT_EQ(product.GetStringPrice(), "");
}

TEST_F(ChestCatalogue, ItemLinesFindTheirCatalogueEntryByKind) {
    struct Case {
        ChestPartItemType type;
        std::string ident;
        std::shared_ptr<BaseStaticData> expected;
    };
    // The kind picks the list to search, so "box" is not found as a Resource, nor "N1" as a Chest.
    // Social and the undefined value 9 have no list and give null.
    const std::vector<Case> cases = {
        {ChestPartItemType::Resource, "N2", data->ResourcesStatic[1]},
        {ChestPartItemType::Chest, "box", data->ChestsStatic[0]},
        {ChestPartItemType::Resource, "box", nullptr},
        {ChestPartItemType::Chest, "N1", nullptr},
        {ChestPartItemType::Social, "N1", nullptr},
        {static_cast<ChestPartItemType>(9), "N1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.type) + " " + c.ident);
        EXPECT_EQ(UserItemData(c.type, c.ident, 1).BaseStaticData(), c.expected);
    }
}

TEST_F(ChestCatalogue, FirstItemDescriptionIsTheFirstConstantPartAndItsResourceName) {
    ChestStaticData chest;
    chest.Ident = "daily";
    // The first part has the formula "1", so it is random and passed over. The second is the first
    // constant part and gives "1-5" plus its name; the third is constant too but comes too late.
    chest.Items = {Part(ChestPartItemType::Resource, "N2", "1"),
                   Part(ChestPartItemType::Resource, "N1", "0", 1, 5),
                   Part(ChestPartItemType::Resource, "N2", "0", 7, 7)};
    EXPECT_EQ(ChestUtils::GetFirstItemDescription(chest), "1-5Resources.N1.Name");

    // Without a constant part there is nothing to describe, and the call throws instead of
    // returning an empty text. Callers need to know the chest has one.
    ChestStaticData onlyRandom;
    onlyRandom.Items = {Part(ChestPartItemType::Resource, "N1", "1")};
    EXPECT_THROW(ChestUtils::GetFirstItemDescription(onlyRandom), std::invalid_argument);

    // The first constant part must also be a resource: a Chest part throws even though "box" is in
    // the catalogue.
    ChestStaticData chestFirst;
    chestFirst.Items = {Part(ChestPartItemType::Chest, "box", "0")};
    EXPECT_THROW(ChestUtils::GetFirstItemDescription(chestFirst), std::invalid_argument);
}

TEST(ChestItemKinds, NamesOfTheKinds) {
    EXPECT_EQ(ToString(ChestPartItemType::Resource), "Resource");
    EXPECT_EQ(ToString(ChestPartItemType::Chest), "Chest");
    EXPECT_EQ(ToString(ChestPartItemType::Social), "Social");
    // A value outside the enum is shown as its number, so it can still be told apart in a message.
    EXPECT_EQ(ToString(static_cast<ChestPartItemType>(7)), "7");
}

}  // namespace
}  // namespace arena
