/*
 * Checks how opening a chest turns static chest data into rewards: price, waiting period, nested
 * chests, weighted and forced draws, and the empty result. Each test hands ChestRig a JSON
 * fragment, opens or expands chests through the chests manager, then reads the outcome from the
 * returned list, the player's inventory, the per-chest counters or the events the rig collected.
 * The rig sets the clock and the random seed, so results repeat. Both are global, which is why
 * rigs live one at a time.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/TimeUtils.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "data/chests/ChestStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/reflect/DataAsset.h"
#include "rewards/ChestsManager.h"
#include "support/LogCapture.h"

namespace arena {
namespace {

constexpr auto R = ChestPartItemType::Resource;
constexpr auto C = ChestPartItemType::Chest;

// A bare member without enclosing braces. ChestRig joins it with the caller's ChestsStatic member
// inside the fields object, so neither piece may carry a trailing comma.
const char* const RESOURCES = R"("ResourcesStatic": [{"Ident": "coins"}, {"Ident": "gems"}, {"Ident": "keys"}])";

/// A registry with the window manager, static data read from `chests` and a fresh data root,
/// as the start-up list has them when the chests manager is first asked; the clock is fixed.
struct ChestRig {
    engine::Engine engine;
    testsupport::LogCapture log;
    GameManager* registry = nullptr;
    std::shared_ptr<StaticDataContainer> data;
    std::shared_ptr<DynamicDataContainer> root = std::make_shared<DynamicDataContainer>();
    ChestsManager* chests = nullptr;
    double now = 1'000'000;
    int updates = 0;
    std::vector<std::string> warnings;

    explicit ChestRig(const std::string& chestsJson) {
        // The lambda holds this, so a rig must stay where it was built and the destructor has to
        // drop the clock. A test may change now at any moment and the next clock read sees it.
        TimeUtils::SetClock([this] { return now; });
        engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
        data = std::dynamic_pointer_cast<StaticDataContainer>(engine::DataAsset::LoadText(
            std::string(R"({"type": "StaticDataContainer", "fields": {)") + RESOURCES + ", " + chestsJson + "}}",
            "test.asset.json"));
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        registry->AddManager<LocalizationManager>();
        registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
        chests = registry->AddManager<ChestsManager>();
        chests->OnWarning.Subscribe([this](const WarningNotice& n) { warnings.push_back(n.Text); });
        registry->AddManager(std::static_pointer_cast<IBaseManager>(root));
        chests->onUpdated.Subscribe([this] { ++updates; });
        engine::Random::InitState(11);
    }
    ~ChestRig() { TimeUtils::SetClock(nullptr); }

    const ChestStaticData& Chest(const std::string& ident) { return *data->GetChestByIdent(ident); }
    UserData& God() { return root->God(); }
};

// Wraps a braced list in a call. The preprocessor does not treat braces as grouping, so a bare
// list with commas would split into several EXPECT_EQ arguments.
std::vector<UserItemData> Items(std::initializer_list<UserItemData> items) { return items; }

TEST(ChestOpen, TakesThePriceGrantsTheContentsAndCountsTheOpening) {
    // Equal MinAmount and MaxAmount make a part constant, so the totals are exact: 15 gems held
    // less the price of 10 leaves 5.
    ChestRig rig(R"("ChestsStatic": [{"Ident": "pack", "Price": [{"Ident": "gems", "Amount": 10}],
        "Items": [{"Ident": "coins", "MinAmount": 500, "MaxAmount": 500}, {"Ident": "keys", "MinAmount": 2, "MaxAmount": 2}]}])");
    rig.God().AddItemAmount(R, "gems", 15);

    const auto rewards = rig.chests->AddChestToUser(rig.Chest("pack"), rig.God());
    ASSERT_TRUE(rewards.has_value());
    EXPECT_EQ(*rewards, Items({{R, "coins", 500}, {R, "keys", 2}}));
    EXPECT_EQ(rig.God().GetItemAmount(R, "gems"), 5);
    EXPECT_EQ(rig.God().GetItemAmount(R, "coins"), 500);
    EXPECT_EQ(rig.God().GetItemAmount(R, "keys"), 2);
    EXPECT_TRUE(rig.chests->GetChestWasOpen(rig.Chest("pack")));
    EXPECT_EQ(rig.root->Chests.GetChestTries(rig.Chest("pack")), 1);
    EXPECT_EQ(rig.updates, 1);
    EXPECT_FALSE(rig.log.Contains("Выдано")) << "constant parts are not draws";
}

TEST(ChestOpen, WithoutThePriceNothingChanges) {
    // Two price lines, one of them covered: with 4 of 10 gems and 1 of 1 key, only the missing 6
    // gems are listed as needed.
    ChestRig rig(R"("ChestsStatic": [{"Ident": "pack", "Price": [{"Ident": "gems", "Amount": 10}, {"Ident": "keys", "Amount": 1}],
        "Items": [{"Ident": "coins", "MinAmount": 500, "MaxAmount": 500}]}])");
    rig.God().AddItemAmount(R, "gems", 4);
    rig.God().AddItemAmount(R, "keys", 1);

    EXPECT_FALSE(rig.chests->CanOpenChest(rig.Chest("pack"), rig.God()));
    EXPECT_EQ(rig.chests->NeedToOpenChest(rig.Chest("pack"), rig.God()), Items({{R, "gems", 6}}));
    // No value at all means the price was refused. An opening that yields nothing returns an empty
    // list instead, as a later test shows.
    EXPECT_EQ(rig.chests->AddChestToUser(rig.Chest("pack"), rig.God()), std::nullopt);
    EXPECT_EQ(rig.God().GetItemAmount(R, "gems"), 4);
    EXPECT_EQ(rig.God().GetItemAmount(R, "coins"), 0);
    EXPECT_FALSE(rig.chests->GetChestWasOpen(rig.Chest("pack")));
    EXPECT_EQ(rig.updates, 0);
}

TEST(ChestTimer, TheChestWaitsItsPeriodAfterAnOpening) {
    ChestRig rig(R"("ChestsStatic": [{"Ident": "daily", "PeriodForCollect": 100, "Items": [{"Ident": "coins"}]}])");
    const ChestStaticData& daily = rig.Chest("daily");
    EXPECT_EQ(rig.chests->GetChestRemainTime(daily), 0) << "never opened";
    EXPECT_TRUE(rig.chests->CanOpenChest(daily, rig.God()));

    ASSERT_TRUE(rig.chests->AddChestToUser(daily, rig.God()));
    // The clock stands at 1'000'099.5, which counts as 1'000'099, so 1 of the 100 seconds is left.
    // The second opening below happens at this same moment.
    rig.now += 99.5;
    EXPECT_EQ(rig.chests->GetChestRemainTime(daily), 1) << "whole epoch seconds";
    EXPECT_FALSE(rig.chests->CanOpenChest(daily, rig.God())) << "waiting period not over";
    ASSERT_TRUE(rig.chests->AddChestToUser(daily, rig.God())) << "the opening itself does not wait";

    // Now 1'000'198.5: 99 whole seconds after the second opening, though already 198 after the
    // first. Had the period still run from the first, nothing would remain.
    rig.now += 99;
    EXPECT_EQ(rig.chests->GetChestRemainTime(daily), 1) << "counted from the second opening";
    rig.now += 1;
    EXPECT_EQ(rig.chests->GetChestRemainTime(daily), 0);
    EXPECT_TRUE(rig.chests->CanOpenChest(daily, rig.God()));
}

TEST(ChestNesting, ANestedChestIsExpandedAsOftenAsItsAmountWithoutPriceOrCount) {
    // The inner chest has one constant and one weighted part. The weighted part is alone in its
    // pool, so it is drawn in each expansion and the reward list is fixed: the outer chest's own
    // coins, then gems and keys three times. The part with amount 0 adds nothing.
    ChestRig rig(R"("ChestsStatic": [
        {"Ident": "outer", "Items": [{"Type": 1, "Ident": "inner", "MinAmount": 3, "MaxAmount": 3},
                                     {"Type": 1, "Ident": "inner", "MinAmount": 0, "MaxAmount": 0},
                                     {"Ident": "coins", "MinAmount": 7, "MaxAmount": 7}]},
        {"Ident": "inner", "Price": [{"Ident": "keys", "Amount": 5}],
         "Items": [{"Ident": "gems", "MinAmount": 1, "MaxAmount": 1}, {"Ident": "keys", "MinAmount": 2, "MaxAmount": 2, "WeightFormula": "1"}]}])");
    const auto rewards = rig.chests->AddChestToUser(rig.Chest("outer"), rig.God());
    ASSERT_TRUE(rewards.has_value());
    EXPECT_EQ(*rewards, Items({{R, "coins", 7}, {R, "gems", 1}, {R, "keys", 2}, {R, "gems", 1}, {R, "keys", 2},
                               {R, "gems", 1}, {R, "keys", 2}}));
    EXPECT_EQ(rig.God().GetItemAmount(R, "gems"), 3);
    EXPECT_EQ(rig.God().GetItemAmount(R, "keys"), 6) << "the inner price was not taken";
    EXPECT_EQ(rig.God().GetItemAmount(C, "inner"), 0) << "no chest item is granted";
    EXPECT_EQ(rig.root->Chests.GetChestCounts(rig.Chest("inner")), 0);
    // Part counts rise even in nested expansions, though the inner chest's own count stays 0.
    EXPECT_EQ(rig.root->Chests.GetChestPartCounts(rig.Chest("inner"), *rig.Chest("inner").Items[1]), 3);
    EXPECT_EQ(rig.root->Chests.GetChestCounts(rig.Chest("outer")), 1);
}

TEST(ChestDraw, WeightsDecideTheDrawAndZeroTotalsTakeTheFirstPart) {
    struct Case {
        std::string name;
        std::vector<std::string> formulas;
        std::vector<double> expectedShares;  // per part, of 4000 draws
    };
    // A share is the weight over the sum of the positive weights: 2 / (2 + 6) = 0.25 and 6 / 8 =
    // 0.75 with the -5 left out, and 1 / (1 + 3) = 0.25. With no positive weight the first part
    // takes every draw.
    const std::vector<Case> cases = {
        {"all weights zero or negative", {"0*TRIES", "-2", "0*GOODS"}, {1, 0, 0}},
        {"a negative weight is never drawn", {"2+0*TRIES", "-5", "6"}, {0.25, 0, 0.75}},
        {"the text 1 is a weight, not forced", {"1", "3"}, {0.25, 0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string items;
        const char* idents[] = {"coins", "gems", "keys"};
        for (size_t i = 0; i < c.formulas.size(); ++i)
            items += std::string(i ? ", " : "") + R"({"Ident": ")" + idents[i] + R"(", "WeightFormula": ")" +
                     c.formulas[i] + R"("})";
        ChestRig rig(R"("ChestsStatic": [{"Ident": "box", "Items": [)" + items + "]}]");
        rig.log.lines.reserve(5000);
        std::map<std::string, int> drawn;
        constexpr int DRAWS = 4000;
        for (int i = 0; i < DRAWS; ++i) {
            const auto rewards = rig.chests->ExpandChestFull(rig.Chest("box"), rig.God());
            ASSERT_EQ(rewards.size(), 1u);
            ++drawn[rewards[0].Ident];
        }
        // For 4000 draws at a share of 0.25 the standard deviation is about 0.007, so 0.03 leaves
        // more than four of them. Looking up a part that was never drawn yields 0.
        for (size_t i = 0; i < c.formulas.size(); ++i)
            EXPECT_NEAR(drawn[idents[i]] / double(DRAWS), c.expectedShares[i], 0.03) << idents[i];
    }
}

TEST(ChestDraw, ForcedPartsShadowTheWeightedPoolAndGoodsCountsEarlierDraws) {
    // The gems formula by opening: TRIES 0 gives 0 * (1 - 0) = 0; TRIES 1 with GOODS 0 gives 1 *
    // (1 - 0) = 1, which forces the part; once gems were drawn GOODS is 1 and the result is 1 * (1
    // - 1) = 0. A formula that evaluates to 1 forces its part, while the bare text 1 in the test
    // above is an ordinary weight.
    ChestRig rig(R"js("ChestsStatic": [{"Ident": "box", "Items": [
        {"Ident": "coins", "WeightFormula": "100"},
        {"Ident": "gems", "MinAmount": 1, "MaxAmount": 5, "WeightFormula": "min(1, TRIES) * (1 - min(1, GOODS))"}]}])js");
    const ChestStaticData& box = rig.Chest("box");
    auto first = rig.chests->AddChestToUser(box, rig.God());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at(0).Ident, "coins") << "TRIES is 0 at the first opening, so the weight is 0";
    auto second = rig.chests->AddChestToUser(box, rig.God());
    ASSERT_TRUE(second);
    ASSERT_EQ(second->at(0).Ident, "gems") << "forced at TRIES 1 over a pool weight of 100";
    EXPECT_GE(second->at(0).Amount, 1);
    EXPECT_LE(second->at(0).Amount, 4) << "the upper bound is never drawn";
    EXPECT_TRUE(rig.log.Contains("Выдано box gems"));
    for (int i = 0; i < 20; ++i) {
        const auto later = rig.chests->AddChestToUser(box, rig.God());
        EXPECT_EQ(later->at(0).Ident, "coins") << "GOODS is 1 from then on";
    }
}

TEST(ChestDraw, AChestThatYieldsNothingWarnsAndKeepsThePrice) {
    ChestRig rig(R"("ChestsStatic": [
        {"Ident": "box", "Price": [{"Ident": "keys", "Amount": 1}], "Items": [{"Type": 1, "Ident": "empty", "WeightFormula": "5"}]},
        {"Ident": "empty"}])");
    rig.God().AddItemAmount(R, "keys", 1);
    // The only part of box leads to a chest without items, so the opening goes through but nothing
    // comes out. It is then neither charged nor counted, yet onUpdated is still raised.
    const auto rewards = rig.chests->AddChestToUser(rig.Chest("box"), rig.God());
    ASSERT_TRUE(rewards.has_value());
    EXPECT_TRUE(rewards->empty());
    EXPECT_EQ(rig.God().GetItemAmount(R, "keys"), 1);
    EXPECT_FALSE(rig.chests->GetChestWasOpen(rig.Chest("box")));
    EXPECT_EQ(rig.updates, 1);
    EXPECT_EQ(rig.warnings, std::vector<std::string>{"VimboCore.Chests.Maintenance"});
}

TEST(ChestDraw, TheSameSeedDrawsTheSameRewards) {
    const std::string chests = R"js("ChestsStatic": [{"Ident": "box", "Items": [
        {"Ident": "coins", "MinAmount": 1, "MaxAmount": 100, "WeightFormula": "2 + TRIES/10"},
        {"Ident": "gems", "MinAmount": 1, "MaxAmount": 9, "WeightFormula": "rnd(1, 5)"}]}])js";
    auto run = [&] {
        ChestRig rig(chests);
        // Replaces the rig's own seed. Each run also gets a new rig, because TRIES enters the
        // first formula and must start from 0 again; rnd in the second formula has to draw from
        // the seeded source too for the runs to match.
        engine::Random::InitState(4);
        std::vector<UserItemData> all;
        for (int i = 0; i < 50; ++i) {
            const auto rewards = rig.chests->AddChestToUser(rig.Chest("box"), rig.God());
            all.insert(all.end(), rewards->begin(), rewards->end());
        }
        return all;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace arena
