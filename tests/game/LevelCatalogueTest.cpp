/*
 * Pins down how a running level index is mapped to a level, how random floor points are drawn and
 * what the loader accepts. The first pass plays the catalogue in order; later passes seed the
 * shared random generator with the pass number and draw without replacement from the levels that
 * may be reused. Most tests build small catalogues in memory, while the fixture at the end starts
 * an engine to load JSON text and the shipped asset. The generator is global state, so tests that
 * compare draws seed it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/formula/ExpressionParser.h"
#include "data/StaticDataError.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Random.h"
#include "engine/reflect/DataAsset.h"
#include "engine/resources/Resources.h"
#include "game/GameComponents.h"
#include "game/GameStaticDataContainer.h"
#include "game/LevelLook.h"

namespace arena {
namespace {

using LevelPtr = std::shared_ptr<LevelStaticData>;

// Builds a catalogue in memory with levels L1, L2 and so on, so a test can get a level's number
// back by dropping the letter. Exclusions are 1-based level numbers: {1, 2} keeps Levels[0] and
// Levels[1] out of later passes. Nothing is validated here, which lets tests build catalogues that
// loading would reject, such as one with no levels.
GameStaticDataContainer MakeCatalogue(int levels, std::vector<int32_t> excluded) {
    GameStaticDataContainer data;
    for (int i = 1; i <= levels; ++i) {
        auto level = std::make_shared<LevelStaticData>();
        level->Ident = "L" + std::to_string(i);
        level->Type = "Levels";
        data.Levels.push_back(level);
    }
    data.ExcludedLevelIndexesFromReuse = std::move(excluded);
    return data;
}

// Both ends are included, so Range(data, 10, 17) gives eight levels.
std::vector<LevelPtr> Range(const GameStaticDataContainer& data, int from, int to) {
    std::vector<LevelPtr> out;
    for (int i = from; i <= to; ++i) out.push_back(data.GetLevelByIndex(i));
    return out;
}

// Puts a pass back into catalogue order so that its content can be compared regardless of the
// shuffle. Levels are matched by pointer, and duplicates stay in the list, so a pass that played
// one level twice and skipped another would not equal the expected list.
std::vector<LevelPtr> Sorted(std::vector<LevelPtr> levels, const GameStaticDataContainer& data) {
    auto number = [&](const LevelPtr& l) {
        return std::find(data.Levels.begin(), data.Levels.end(), l) - data.Levels.begin();
    };
    std::sort(levels.begin(), levels.end(),
              [&](const LevelPtr& a, const LevelPtr& b) { return number(a) < number(b); });
    return levels;
}

TEST(LevelCatalogue, FirstPassInOrderThenShuffledPassesOverReusableLevels) {
    const auto data = MakeCatalogue(10, {1, 2});
    EXPECT_EQ(Range(data, 0, 9), data.Levels)
        << "the first pass plays every level in order, excluded ones too";

    // Ten levels less two excluded leave passes of eight, so pass k starts at index 10 + 8k: 10,
    // 18, 26.
    const std::vector<LevelPtr> reusable(data.Levels.begin() + 2, data.Levels.end());
    const auto pass0 = Range(data, 10, 17);
    const auto pass1 = Range(data, 18, 25);
    EXPECT_EQ(Sorted(pass0, data), reusable) << "each reusable level exactly once per pass";
    EXPECT_EQ(Sorted(pass1, data), reusable);
    // The passes are compared unsorted here, because it is their order that has to differ.
    EXPECT_NE(pass0, pass1) << "passes are shuffled differently";
    EXPECT_NE(Range(data, 26, 33), pass0);
}

// Expected levels computed independently of this code from the generator's definition
// (xorshift128 seeded with the pass number, multiply-shift ranges): level numbers per index.
TEST(LevelCatalogue, GoldenTableOfLevelsPerIndex) {
    struct Case {
        int levels;
        std::vector<int32_t> excluded;
        int from;
        std::vector<int> numbers;  // 1-based level numbers for indexes from, from + 1, ...
    };
    // The pass is (from - levels) / reusable: for index 1000 that is 990 / 8 = 123 with remainder
    // 6, the seventh draw of pass 123. The first row starts two indexes before the end of the
    // ordered pass, so its 9 and 10 come straight from the catalogue and the shuffle begins with
    // 6.
    const Case cases[] = {
        {10, {1, 2}, 8, {9, 10, 6, 7, 3, 4, 5, 8, 10, 9}},      // end of the catalogue, pass 0
        {10, {1, 2}, 18, {9, 6, 8, 5, 7, 3, 4, 10}},             // pass 1
        {10, {1, 2}, 26, {5, 10, 9, 3, 8, 6, 7, 4}},             // pass 2
        {10, {1, 2}, 1000, {5}},                                 // pass 123
        {10, {1, 2}, 123456, {8}},                               // pass 15430
        {5, {}, 5, {3, 2, 1, 4, 5, 5, 3, 4, 2, 1}},              // no exclusions, passes 0 and 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels from index " << c.from);
        const auto data = MakeCatalogue(c.levels, c.excluded);
        // Level numbers rather than pointers are collected, so that a failure prints lists that
        // can be read against the table.
        std::vector<int> got;
        for (size_t i = 0; i < c.numbers.size(); ++i)
            got.push_back(std::stoi(data.GetLevelByIndex(c.from + static_cast<int>(i))->Ident.substr(1)));
        EXPECT_EQ(got, c.numbers);
    }
}

TEST(LevelCatalogue, EachPassIsSeededWithItsPassNumber) {
    const auto data = MakeCatalogue(10, {1, 2});
    // The pool starts with the levels in catalogue order, here 3 to 10, so a draw of d means level
    // d + 3. Pass 0 opens with level 6 in the golden table, which is a draw of 3.
    const std::vector<LevelPtr> pool(data.Levels.begin() + 2, data.Levels.end());
    struct Case {
        int index;
        int seed;
    };
    for (const Case& c : std::vector<Case>{{10, 0}, {18, 1}, {26, 2}}) {
        SCOPED_TRACE(c.index);
        engine::Random::InitState(c.seed);
        // The upper bound of an integer range is exclusive, so the draw is a valid index into the
        // eight entries.
        const LevelPtr expected = pool[engine::Random::Range(0, 8)];
        EXPECT_EQ(data.GetLevelByIndex(c.index), expected) << "the first draw of the pass's seed";
    }

    // position 2 of pass 0: three draws from pools of 8, 7 and 6, and the generator is left there
    engine::Random::InitState(0);
    // Each drawn level leaves the pool, so the upper bound shrinks by one per draw. The number of
    // draws matters as much as their bounds, since one extra draw would leave a different state.
    engine::Random::Range(0, 8);
    engine::Random::Range(0, 7);
    engine::Random::Range(0, 6);
    const engine::Random::State afterThreeDraws = engine::Random::GetState();
    // An unrelated seed makes sure that the state compared below can only come from the lookup
    // reseeding the generator itself.
    engine::Random::InitState(12345);
    data.GetLevelByIndex(12);
    EXPECT_EQ(engine::Random::GetState(), afterThreeDraws);
}

TEST(LevelCatalogue, TheSameIndexAlwaysGivesTheSameLevel) {
    const auto data = MakeCatalogue(10, {1, 2});
    // Index 3 lies in the ordered pass, 10 and 17 are the two ends of pass 0, and the rest fall in
    // later passes.
    for (int index : {3, 10, 17, 23, 1000, 123456}) {
        SCOPED_TRACE(index);
        const LevelPtr first = data.GetLevelByIndex(index);
        // Moves the shared generator between the two lookups, so a result that depended on its
        // earlier state would change.
        engine::Random::InitState(999);
        engine::Random::Range(0, 100);
        EXPECT_EQ(data.GetLevelByIndex(index), first);
    }
}

TEST(LevelCatalogue, WithoutExclusionsEveryLevelReturnsOncePerPass) {
    const auto data = MakeCatalogue(5, {});
    EXPECT_EQ(Sorted(Range(data, 5, 9), data), data.Levels);
    EXPECT_EQ(Sorted(Range(data, 10, 14), data), data.Levels);

    // Only level 2 may be reused, so a pass is one index long and the same level has to come back
    // across pass boundaries.
    const auto single = MakeCatalogue(3, {1, 3});
    for (int index = 3; index < 10; ++index)
        EXPECT_EQ(single.GetLevelByIndex(index), single.Levels[1]);
}

TEST(LevelCatalogue, UnplayableRequestsFailInsteadOfReadingOutOfRange) {
    // A negative index is reported as out_of_range, while a catalogue that cannot supply a level
    // is a logic_error. The former derives from the latter, so the two checks below would accept
    // either type.
    EXPECT_THROW(MakeCatalogue(3, {}).GetLevelByIndex(-1), std::out_of_range);
    // Index 2 is the first one after the ordered pass, where the empty pool starts to matter.
    EXPECT_THROW(MakeCatalogue(2, {1, 2}).GetLevelByIndex(2), std::logic_error);
    EXPECT_THROW(MakeCatalogue(0, {}).GetLevelByIndex(0), std::logic_error);
    // a level listed twice shares the number of its first place, so excluding it empties the
    // pool before the pass ends
    auto twice = MakeCatalogue(2, {1});
    // The list becomes L1, L1, L2. With one exclusion a pass counts as two long, but both copies
    // of L1 are number 1 and drop out, so index 3 takes L2 and index 4 finds nothing left.
    twice.Levels.insert(twice.Levels.begin() + 1, twice.Levels[0]);
    EXPECT_EQ(twice.GetLevelByIndex(3), twice.Levels[2]);
    EXPECT_THROW(twice.GetLevelByIndex(4), std::logic_error);
}

TEST(LevelCatalogue, RandomPointsStayOnTheFloorAndDrawXBeforeZ) {
    GameStaticDataContainer data;
    // The floor is centred on the origin, so a size of 10 by 4 allows x from -5 to 5 and z from -2
    // to 2; the second component of the size runs along z.
    data.GameParams.LevelSize = {10, 4};
    engine::Random::InitState(3);
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int i = 0; i < 2000; ++i) {
        const engine::Vector3 p = data.GetRandomPos();
        ASSERT_GE(p.x, -5.0f);
        ASSERT_LE(p.x, 5.0f);
        ASSERT_GE(p.z, -2.0f);
        ASSERT_LE(p.z, 2.0f);
        ASSERT_EQ(p.y, 0.0f);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // Staying inside the bounds is not enough: the points must also come within a twentieth of the
    // range of each edge, which catches a wrong scale or swapped axes. The fixed seed keeps the
    // outcome repeatable.
    EXPECT_LT(minX, -4.5f);
    EXPECT_GT(maxX, 4.5f);
    EXPECT_LT(minZ, -1.8f);
    EXPECT_GT(maxZ, 1.8f);

    // Replays the draws by hand from the same seed. Drawing z first would hand each axis the
    // other's random value and change both results.
    engine::Random::InitState(42);
    const float x = engine::Random::Range(-5.0f, 5.0f);
    const float z = engine::Random::Range(-2.0f, 2.0f);
    engine::Random::InitState(42);
    const engine::Vector3 p = data.GetRandomPos();
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.z, z);
}

// Starts an engine on the test asset folder before SetUp registers the game's components. The
// engine is a member, so each test gets its own and it outlives the assets held in the test body.
class LevelData : public ::testing::Test {
protected:
    engine::Engine engine{[] {
        engine::EngineOptions options;
        options.assetsRoot = STACKARENA_ASSETS_DIR;
        return options;
    }()};

    void SetUp() override { RegisterGameComponents(); }

    // Takes the fields as a complete JSON object and wraps them as a container asset. The file
    // name passed along is the prefix of the expected problem messages. An asset of another type
    // would come back as null, and invalid data throws.
    static std::shared_ptr<GameStaticDataContainer> Load(const std::string& fields) {
        auto asset = engine::DataAsset::LoadText(
            R"({"type": "GameStaticDataContainer", "fields": )" + fields + "}",
            "levels.asset.json");
        return std::dynamic_pointer_cast<GameStaticDataContainer>(asset);
    }
};

TEST_F(LevelData, LoadingRejectsExclusionsAndSizesThatCannotBePlayed) {
    const std::string levels =
        R"("Levels": [{"Ident": "A", "Type": "Levels"}, {"Ident": "B", "Type": "Levels"},
                                             {"Ident": "C", "Type": "Levels"}])";
    struct Case {
        std::string name;
        std::string fields;
        std::vector<std::string> problems;
    };
    // A load gathers its problems and throws them together, so the lists are compared whole and in
    // order. Exclusion entries are indexed from 0 in messages, while the level numbers they hold
    // count from 1. In the last case the framework's problem comes before the game's own.
    const std::vector<Case> cases = {
        {"every level excluded",
         "{" + levels + R"(, "ExcludedLevelIndexesFromReuse": [3, 1, 2]})",
         {"levels.asset.json: ExcludedLevelIndexesFromReuse: every level is excluded; at least one "
          "must stay reusable"}},
        {"numbers outside 1..n",
         "{" + levels + R"(, "ExcludedLevelIndexesFromReuse": [0, 4, -1]})",
         {"levels.asset.json: ExcludedLevelIndexesFromReuse[0]: level number 0 is outside 1..3",
          "levels.asset.json: ExcludedLevelIndexesFromReuse[1]: level number 4 is outside 1..3",
          "levels.asset.json: ExcludedLevelIndexesFromReuse[2]: level number -1 is outside 1..3"}},
        {"a repeated number",
         "{" + levels + R"(, "ExcludedLevelIndexesFromReuse": [2, 1, 2]})",
         {"levels.asset.json: ExcludedLevelIndexesFromReuse[2]: level number 2 repeats entry 0"}},
        {"no levels",
         R"({"ExcludedLevelIndexesFromReuse": []})",
         {"levels.asset.json: Levels: the catalogue needs at least one level"}},
        {"a flat arena",
         "{" + levels + R"(, "GameParams": {"LevelSize": [0, 100]}})",
         {"levels.asset.json: GameParams.LevelSize: both extents must be positive"}},
        {"a repeated level Ident and a framework problem together",
         R"({"Levels": [{"Ident": "A"}, {"Ident": "A"}], "BaseParams": {"UserFirstInitChests": ["x"]}})",
         {"levels.asset.json: BaseParams.UserFirstInitChests[0]: unknown chest 'x'",
          "levels.asset.json: Levels[1] (Ident 'A'): Ident: repeats Levels[0]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Load(c.fields);
            ADD_FAILURE() << "the asset loaded";
        } catch (const StaticDataError& e) {
            EXPECT_EQ(e.Problems, c.problems);
        }
    }
    // With 1 and 3 excluded only B stays reusable, so index 7, past the three ordered ones, must
    // give B.
    auto fine = Load("{" + levels + R"(, "ExcludedLevelIndexesFromReuse": [1, 3]})");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->GetLevelByIndex(7)->Ident, "B");
}

TEST_F(LevelData, TheShippedCatalogueLoadsWithItsScenerySkiesAndChests) {
    auto data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GameParams.LevelSize, engine::Vector2(70, 70));
    EXPECT_EQ(data->GameParams.BotsCount, 10u);
    EXPECT_EQ(data->ExcludedLevelIndexesFromReuse, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(data->Levels.size(), 10u);

    // Holds material addresses, so two levels sharing one material would leave fewer than ten
    // entries.
    std::set<const engine::Material*> skies;
    auto* container = engine::GameObject::Create("LevelContainer");
    for (size_t i = 0; i < data->Levels.size(); ++i) {
        const auto& level = data->Levels[i];
        SCOPED_TRACE(level->Ident);
        // Numbers are padded to two digits: Level01 to Level09, then Level10.
        EXPECT_EQ(level->Ident, (i < 9 ? "Level0" : "Level") + std::to_string(i + 1));
        EXPECT_EQ(level->Path(), "Prefabs/Levels/" + level->Ident);
        ASSERT_NE(level->SkyboxMaterial, nullptr);
        skies.insert(level->SkyboxMaterial.get());
        auto prefab = level->Prefab();
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* scenery = engine::Instantiate(*prefab, container->transform());
        ASSERT_NE(scenery, nullptr);
        EXPECT_GE(scenery->transform()->childCount(), 3) << "a few props";
        // the props stand on the floor inside the walls, which the level size places
        const engine::Vector2 half = data->GameParams.LevelSize * 0.5f;
        // The level size of 70 by 70 gives a half extent of 35, and its y component is compared
        // with the prop's z.
        for (engine::Transform* prop : scenery->transform()->children()) {
            const engine::Vector3 p = prop->position();
            EXPECT_LT(std::fabs(p.x), half.x) << prop->gameObject()->name();
            EXPECT_LT(std::fabs(p.z), half.y) << prop->gameObject()->name();
        }
        EXPECT_NE(scenery->GetComponent<LevelLook>(), nullptr) << "every level has a palette";
    }
    EXPECT_EQ(skies.size(), 10u) << "every level has its own sky";

    // the first-grant and ads references point into the catalogue
    ASSERT_FALSE(data->BaseParams.UserFirstInitChests.empty());
    for (const auto& chest : data->BaseParams.UserFirstInitChests) {
        ASSERT_TRUE(chest);
        // Compares addresses: the reference must lead to the catalogue's own chest, not to an
        // equal copy.
        EXPECT_EQ(data->GetChestByIdent(chest->Ident), chest.Get());
        EXPECT_TRUE(chest->Price.empty()) << "a new user holds nothing to pay with";
    }
    const auto& ads = data->AdsParams;
    ASSERT_TRUE(ads.AdsDisablerResource);
    ASSERT_TRUE(ads.AdsDisablerChest);
    EXPECT_EQ(ads.AdsDisablerResource->Ident, "no_ads");
    ASSERT_FALSE(ads.AdsDisablerChest->Price.empty());
    EXPECT_EQ(ads.AdsDisablerChest->Price.front().Type, ChestPartItemType::Social)
        << "sold in the store";
    ASSERT_FALSE(ads.AdsDisablerChest->ConstantReward().empty());
    EXPECT_EQ(ads.AdsDisablerChest->ConstantReward().front()->Ident, "no_ads");

    // Collected over the whole catalogue: at least one chest must use each feature, though no
    // particular chest has to.
    bool timed = false, nested = false, usesTries = false, usesGoods = false;
    for (const auto& chest : data->ChestsStatic) {
        timed |= chest->PeriodForCollect > 0;
        for (const auto& part : chest->Items) {
            nested |= part->Type == ChestPartItemType::Chest;
            // Constant rewards are skipped before the expression is read; the parameter checks
            // below concern the remaining parts.
            if (part->IsConstantReward()) continue;
            const auto expression = part->Expression();
            usesTries |= expression->Uses("TRIES");
            usesGoods |= expression->Uses("GOODS");
            for (const std::string& name : expression->ParameterNames())
                EXPECT_TRUE(name == "TRIES" || name == "GOODS") << chest->Ident << ": " << name;
        }
    }
    EXPECT_TRUE(timed);
    EXPECT_TRUE(nested);
    EXPECT_TRUE(usesTries);
    EXPECT_TRUE(usesGoods);
}

}  // namespace
}  // namespace arena
