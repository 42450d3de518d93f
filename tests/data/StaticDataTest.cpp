/*
 * Covers the game's static data: lookups in the catalogues, names and paths derived from an entry,
 * and the loading of an asset with its references resolved and checked. LoadData wraps a fragment
 * of JSON into a complete asset and loads it; resolving and checking are part of that load, so it
 * returns a container whose references point into its own catalogues or throws a StaticDataError
 * that lists the problems. Lookup tests fill a container by hand and need no engine. Tests of
 * derived names use the StaticData fixture, which supplies an engine and a registry with a
 * localization manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "data/StaticDataContainer.h"
#include "data/StaticDataError.h"
#include "data/params/MaxApplovinParamsStaticData.h"
#include "data/params/PrivacyParamsStaticData.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/DataAsset.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

namespace arena {
namespace {

std::shared_ptr<ResourceStaticData> MakeResource(const std::string& ident,
                                                 const std::string& type = "Soft") {
    auto r = std::make_shared<ResourceStaticData>();
    r->Ident = ident;
    r->Type = type;
    return r;
}

std::shared_ptr<ChestStaticData> MakeChest(const std::string& ident, const std::string& type) {
    auto c = std::make_shared<ChestStaticData>();
    c->Ident = ident;
    c->Type = type;
    return c;
}

// Reads a static data asset whose "fields" member is `fields`, labelled "test.asset.json".
std::shared_ptr<StaticDataContainer> LoadData(const std::string& fields) {
    // The asset text names its class, so the class is registered before the text is read. Many
    // tests come through here, so registering the same name again has to be accepted.
    engine::DataAsset::Register<StaticDataContainer>("StaticDataContainer");
    // The label takes the place of a file name and comes back as the prefix of the reported
    // problems.
    auto asset = engine::DataAsset::LoadText(
        R"({"type": "StaticDataContainer", "fields": )" + fields + "}", "test.asset.json");
    // The cast gives null if the asset is of another class, which is why tests that go on to use
    // the result assert it first.
    return std::dynamic_pointer_cast<StaticDataContainer>(asset);
}

// Points the resources at a folder for one test and back at the shipped assets afterwards.
struct AssetRootGuard {
    // The root is set through a static function and outlasts the test, so leaving it changed would
    // send later lookups to a temporary folder.
    explicit AssetRootGuard(const std::filesystem::path& root) { engine::Resources::SetRoot(root); }
    ~AssetRootGuard() { engine::Resources::SetRoot(STACKARENA_ASSETS_DIR); }
};

class StaticData : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine exists before the
    // registry's object is created.
    engine::Engine engine;
    GameManager* registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();

    void SetUp() override { registry->AddManager<LocalizationManager>(); }
};

TEST(StaticDataLookup, LookupsReturnTheFirstMatchInCatalogueOrder) {
    StaticDataContainer data;
    auto coinsA = MakeResource("coins");
    auto coinsB = MakeResource("coins");
    // coinsA and coinsB share an Ident, as do boxA and boxB below. The comparisons are between
    // pointers, so they tell which of the two entries was returned. A container with repeated
    // Idents can be built by hand like this, whereas loading one from an asset reports them as
    // problems.
    data.ResourcesStatic = {MakeResource("gems"), coinsA, coinsB};
    auto boxA = MakeChest("box", "Free");
    auto boxB = MakeChest("box", "Store");
    data.ChestsStatic = {boxA, MakeChest("other", "Free"), boxB};

    EXPECT_EQ(data.GetResourceByIdent("coins"), coinsA);
    EXPECT_EQ(data.GetChestByIdent("box"), boxA);
    EXPECT_EQ(data.GetResourceByIdent("Coins"), nullptr) << "Idents compare case-sensitively";
    EXPECT_EQ(data.GetResourceByIdent("box"), nullptr) << "each lookup searches its own catalogue";
    EXPECT_EQ(data.GetChestByIdent("coins"), nullptr);
    EXPECT_EQ(data.GetChestByIdent(""), nullptr);
}

TEST(StaticDataLookup, ListQueriesKeepCatalogueOrderAndEmptyPostfixMatchesAll) {
    StaticDataContainer data;
    auto a = MakeChest("gem_pack", "Store");
    auto b = MakeChest("daily", "Free");
    auto c = MakeChest("coin_pack", "Store");
    auto d = MakeChest("pack", "store");
    // d has its type in lower case and the bare Ident pack. The query for Store therefore leaves
    // it out, and it matches the postfix pack, which is its whole Ident, but not _pack.
    data.ChestsStatic = {a, b, c, d};

    EXPECT_EQ(data.GetChestsByType("Store"), (std::vector<std::shared_ptr<ChestStaticData>>{a, c}));
    EXPECT_TRUE(data.GetChestsByType("Missing").empty());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    EXPECT_EQ(data.GetChestsByIdentPostfix(""), data.ChestsStatic);
    EXPECT_EQ(data.GetChestsByIdentPostfix("_pack"),
              (std::vector<std::shared_ptr<ChestStaticData>>{a, c}));
    EXPECT_EQ(data.GetChestsByIdentPostfix("pack"),
              (std::vector<std::shared_ptr<ChestStaticData>>{a, c, d}));
    // A postfix longer than the Ident has to count as no match; subtracting the lengths without
    // checking them first would give a position before the start of the text.
    EXPECT_TRUE(data.GetChestsByIdentPostfix("longer_than_any_ident_pack").empty());
#pragma GCC diagnostic pop
}

TEST_F(StaticData, DerivedNamesFollowTheSubFolderOfTheEntryKind) {
    struct Case {
        std::shared_ptr<BaseStaticData> entry;
        std::string nameKey, description, path, iconPath;
    };
    auto level = std::make_shared<BaseStaticData>();
    level->Ident = "Level03";
    level->Type = "Levels";
    auto untyped = std::make_shared<BaseStaticData>();
    untyped->Ident = "Level04";
    // Resources and chests use a fixed folder for their kind, so the Type Soft does not show up in
    // Resources.X.Name. A plain BaseStaticData uses its Type as the folder: Type Levels with Ident
    // Level03 gives Levels.Level03.Name and Prefabs/Levels/Level03. If no Type is set the
    // separators stay, hence the leading dot and the double slash.
    const std::vector<Case> cases = {
        {MakeResource("X", "Soft"), "Resources.X.Name", "Resources.X.Description",
         "Prefabs/Resources/X", "Icons/Resources/X"},
        {MakeChest("X", "Free"), "Chests.X.Name", "Chests.X.Description", "Prefabs/Chests/X",
         "Icons/Chests/X"},
        {level, "Levels.Level03.Name", "Levels.Level03.Description", "Prefabs/Levels/Level03",
         "Icons/Levels/Level03"},
        {untyped, ".Level04.Name", ".Level04.Description", "Prefabs//Level04", "Icons//Level04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameKey);
        EXPECT_EQ(c.entry->NameKey(), c.nameKey);
        EXPECT_EQ(c.entry->Name(), c.nameKey) << "without translations the key is shown";
        EXPECT_EQ(c.entry->Description(), c.description);
        EXPECT_EQ(c.entry->Path(), c.path);
        EXPECT_EQ(c.entry->IconPath(), c.iconPath);
    }
    // nothing is cached: a changed Ident changes every derived name
    level->Ident = "Level05";
    EXPECT_EQ(level->Path(), "Prefabs/Levels/Level05");
}

TEST_F(StaticData, NamesNeedTheLocalizationManager) {
    // The fixture's registry already has the localization manager, so it is destroyed and replaced
    // by one without. Assigning the new one to `registry` keeps the member from pointing at the
    // destroyed object.
    engine::Object::DestroyImmediate(registry->gameObject());
    registry = engine::GameObject::Create("Bare")->AddComponent<GameManager>();
    EXPECT_THROW(MakeResource("coins")->Name(), NotImplementedError);
}

TEST_F(StaticData, PrefabAndIconAreLookedUpInTheAssetFolderOnEveryCall) {
    testsupport::TempDir dir;
    // Declared after dir and so destroyed before it: the root is switched back while the temporary
    // folder object still exists.
    AssetRootGuard root(dir.path());
    auto coins = MakeResource("coins");
    // Asked before the files are written, so that an absence remembered from these calls would
    // make the later checks fail.
    EXPECT_EQ(coins->Prefab(), nullptr);
    EXPECT_FALSE(coins->Icon().has_value());

    // The files are named after the derived paths plus an ending: Prefabs/Resources/coins with
    // .prefab.json and Icons/Resources/coins with .png.
    dir.Write("Prefabs/Resources/coins.prefab.json", R"({"root": {"name": "Coin"}})");
    dir.Write("Icons/Resources/coins.png", "not really an image");
    auto prefab = coins->Prefab();
    ASSERT_NE(prefab, nullptr) << "an absent template is not remembered as absent";
    EXPECT_EQ(prefab->resourcePath(), "Prefabs/Resources/coins");
    // Icon() gives the path of the file without decoding it, so the text written above will do as
    // an image.
    ASSERT_TRUE(coins->Icon().has_value());
    EXPECT_EQ(*coins->Icon(), dir.path() / "Icons/Resources/coins.png");

    dir.Write("Prefabs/Chests/coins.prefab.json", "{ broken");
    // A template that exists but does not parse throws, unlike a missing one, which gives null.
    EXPECT_THROW(MakeChest("coins", "Free")->Prefab(), engine::SerializationError);
}

TEST(StaticDataLoad, ReferencesResolveToTheLoadedCatalogueEntries) {
    // Entries name each other by Ident. In parts, Type 1 stands for a chest and 0 or a missing
    // Type for a resource, so the second item of daily is looked up among the resources. The chest
    // daily may contain starter because the chain ends there and does not lead back.
    auto data = LoadData(R"({
        "BaseParams": {"UserFirstInitChests": ["starter", "daily"], "IosUserFirstInitChests": ["daily"],
                       "AndroidUserFirstInitChests": ["starter"]},
        "AdsParams": {"InterstitialInterval": 60, "AdsDisablerResource": "no_ads", "AdsDisablerChest": "no_ads_pack"},
        "ResourcesStatic": [{"Ident": "coins", "Type": "Soft"}, {"Ident": "no_ads", "Type": "Ads"}],
        "ChestsStatic": [
            {"Ident": "starter", "Type": "First", "Items": [{"Type": 0, "Ident": "coins", "MinAmount": 5, "MaxAmount": 5}]},
            {"Ident": "daily", "Type": "Free", "PeriodForCollect": 3600,
             "Items": [{"Type": 1, "Ident": "starter"}, {"Ident": "coins", "WeightFormula": "min(1, TRIES) + GOODS"}]},
            {"Ident": "no_ads_pack", "Type": "Store", "Price": [{"Type": 2, "Ident": "no_ads_pack", "Amount": 3}],
             "Items": [{"Ident": "no_ads"}]}
        ]})");
    ASSERT_NE(data, nullptr);
    const auto& base = data->BaseParams;
    ASSERT_EQ(base.UserFirstInitChests.size(), 2u);
    // The comparison is between pointers: a reference has to lead to the very entry in the
    // catalogue and not to a copy with the same Ident.
    EXPECT_EQ(base.UserFirstInitChests[0].Get(), data->ChestsStatic[0]);
    EXPECT_EQ(base.UserFirstInitChests[1].Get(), data->ChestsStatic[1]);
    ASSERT_EQ(base.IosUserFirstInitChests.size(), 1u);
    EXPECT_EQ(base.IosUserFirstInitChests[0].Get(), data->ChestsStatic[1]);
    ASSERT_EQ(base.AndroidUserFirstInitChests.size(), 1u);
    EXPECT_EQ(base.AndroidUserFirstInitChests[0].Get(), data->ChestsStatic[0]);
    EXPECT_EQ(data->AdsParams.AdsDisablerResource.Get(), data->ResourcesStatic[1]);
    EXPECT_EQ(data->AdsParams.AdsDisablerChest.Get(), data->ChestsStatic[2]);
    EXPECT_EQ(data->AdsParams.InterstitialInterval, 60u);
    EXPECT_EQ(base.Credits, "") << "absent fields keep their construction defaults";
    EXPECT_FLOAT_EQ(data->ChestsStatic[1]->PeriodForCollect, 3600);
    EXPECT_EQ(data->ChestsStatic[1]->Items[1]->WeightFormula, "min(1, TRIES) + GOODS");
    EXPECT_EQ(data->ChestsStatic[1]->Items[0]->Type, ChestPartItemType::Chest);
    EXPECT_EQ(data->ChestsStatic[2]->Items[0]->WeightFormula, "0");

    // written back, references are their Idents again
    engine::Json written = engine::WriteRecord(*data);
    EXPECT_EQ(written["BaseParams"]["UserFirstInitChests"],
              engine::Json::array({"starter", "daily"}));
    EXPECT_EQ(written["AdsParams"]["AdsDisablerChest"], "no_ads_pack");
}

TEST(StaticDataLoad, EmptyAdsReferencesMeanNone) {
    auto data = LoadData(R"({"AdsParams": {"AdsDisablerResource": "", "AdsDisablerChest": null},
                             "ResourcesStatic": [{"Ident": ""}], "ChestsStatic": [{"Ident": ""}]})");
    ASSERT_NE(data, nullptr);
    // Both spellings load without a reported problem, and the references then convert to false.
    EXPECT_FALSE(data->AdsParams.AdsDisablerResource);
    EXPECT_FALSE(data->AdsParams.AdsDisablerChest);
}

TEST(StaticDataLoad, EveryInconsistencyIsRejectedNamingEntryAndField) {
    struct Case {
        std::string name;
        std::string fields;
        std::vector<std::string> problems;  // exactly these, in this order
    };
    // Shared by the cases that are not about the resources themselves, so that coins and no_ads
    // resolve and the expected lists hold just the problems in question.
    const std::string resources = R"("ResourcesStatic": [{"Ident": "coins"}, {"Ident": "no_ads"}])";
    // Positions count from 0, so the second item of the fourth chest is ChestsStatic[3] and
    // Items[1]. In a loop of chests each member reports the path from itself back to itself: a, b
    // and c give three problems, while outer leads into the loop without being on it and gives
    // none. A price line of type 2 is not looked up, so its Ident may be anything. Repeated Idents
    // are reported before parts are examined, which puts ChestsStatic[1] ahead of the null item in
    // ChestsStatic[0].
    const std::vector<Case> cases = {
        {"resource part names an unknown resource",
         R"({"ResourcesStatic": [{"Ident": "coins"}], "ChestsStatic": [{"Ident": "a"}, {"Ident": "b"}, {"Ident": "c"},
             {"Ident": "box", "Items": [{"Ident": "coins"}, {"Ident": "gem"}]}]})",
         {"test.asset.json: ChestsStatic[3] (Ident 'box'): Items[1].Ident: unknown resource "
          "'gem'"}},
        {"chest part names an unknown chest",
         "{" + resources +
             R"(, "ChestsStatic": [{"Ident": "box", "Items": [{"Type": 1, "Ident": "ghost"}]}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0].Ident: unknown chest 'ghost'"}},
        {"price lines name unknown entries",
         "{" + resources +
             R"(, "ChestsStatic": [{"Ident": "box", "Price": [{"Type": 2, "Ident": "anything", "Amount": 1},
             {"Type": 0, "Ident": "gold", "Amount": 1}, {"Type": 1, "Ident": "crate", "Amount": 1}]}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Price[1].Ident: unknown resource 'gold'",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Price[2].Ident: unknown chest 'crate'"}},
        {"an item kind that does not exist",
         "{" + resources +
             R"(, "ChestsStatic": [{"Ident": "box", "Items": [{"Type": 5, "Ident": "coins"}]}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0].Type: unknown item type 5"}},
        {"a chest containing itself",
         "{" + resources +
             R"(, "ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "coins"}, {"Type": 1, "Ident": "box"}]}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[1].Ident: the chest contains "
          "itself (box -> box)"}},
        {"chests containing each other through a third",
         "{" + resources + R"(, "ChestsStatic": [
             {"Ident": "a", "Items": [{"Type": 1, "Ident": "b", "WeightFormula": "1"}]},
             {"Ident": "b", "Items": [{"Ident": "coins"}, {"Type": 1, "Ident": "c"}]},
             {"Ident": "c", "Items": [{"Type": 1, "Ident": "a", "WeightFormula": "TRIES"}]},
             {"Ident": "outer", "Items": [{"Type": 1, "Ident": "a"}]}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'a'): Items[0].Ident: the chest contains itself "
          "(a -> b -> c -> a)",
          "test.asset.json: ChestsStatic[1] (Ident 'b'): Items[1].Ident: the chest contains itself "
          "(b -> c -> a -> b)",
          "test.asset.json: ChestsStatic[2] (Ident 'c'): Items[0].Ident: the chest contains itself "
          "(c -> a -> b -> c)"}},
        {"a weight formula that does not parse",
         "{" + resources +
             R"(, "ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "coins", "WeightFormula": "(TRIES"},
             {"Ident": "coins", "WeightFormula": "2*-GOODS"}, {"Ident": "coins", "WeightFormula": ""}]}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0].WeightFormula: '(TRIES' does "
          "not parse: "
          "Bracket not closed!",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Items[1].WeightFormula: '2*-GOODS' does "
          "not parse: "
          "Reached unexpected end within the parsing tree"}},
        {"first-grant lists name unknown chests",
         "{" + resources +
             R"(, "ChestsStatic": [{"Ident": "box"}], "BaseParams": {"UserFirstInitChests": ["box", "crate"],
             "IosUserFirstInitChests": [""], "AndroidUserFirstInitChests": ["Box"]}})",
         {"test.asset.json: BaseParams.UserFirstInitChests[1]: unknown chest 'crate'",
          "test.asset.json: BaseParams.IosUserFirstInitChests[0]: unknown chest ''",
          "test.asset.json: BaseParams.AndroidUserFirstInitChests[0]: unknown chest 'Box'"}},
        {"ads references name unknown entries",
         "{" + resources + R"(, "ChestsStatic": [{"Ident": "box"}],
             "AdsParams": {"AdsDisablerResource": "box", "AdsDisablerChest": "no_ads"}})",
         {"test.asset.json: AdsParams.AdsDisablerResource: unknown resource 'box'",
          "test.asset.json: AdsParams.AdsDisablerChest: unknown chest 'no_ads'"}},
        {"repeated Idents and null entries",
         R"({"ResourcesStatic": [{"Ident": "coins"}, null, {"Ident": "coins"}],
             "ChestsStatic": [{"Ident": "box", "Items": [null]}, {"Ident": "box"}]})",
         {"test.asset.json: ResourcesStatic[1]: an entry may not be null",
          "test.asset.json: ResourcesStatic[2] (Ident 'coins'): Ident: repeats ResourcesStatic[0]; "
          "lookups only ever "
          "find the first",
          "test.asset.json: ChestsStatic[1] (Ident 'box'): Ident: repeats ChestsStatic[0]; lookups "
          "only ever find the "
          "first",
          "test.asset.json: ChestsStatic[0] (Ident 'box'): Items[0]: a part may not be null"}},
        {"a negative waiting period",
         R"({"ChestsStatic": [{"Ident": "box", "PeriodForCollect": -1}]})",
         {"test.asset.json: ChestsStatic[0] (Ident 'box'): PeriodForCollect: must be 0 or more "
          "seconds"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The load has to throw. If it returns, ADD_FAILURE marks the case as failed and the loop
        // goes on with the next one. An exception of another type is not caught here and ends the
        // whole test as a failure.
        try {
            LoadData(c.fields);
            ADD_FAILURE() << "the asset loaded";
        } catch (const StaticDataError& e) {
            EXPECT_EQ(e.Problems, c.problems);
            // Searching for the last problem shows that the message does not stop at the first
            // one.
            EXPECT_NE(std::string(e.what()).find(c.problems.back()), std::string::npos)
                << "what() lists every problem";
        }
    }
}

TEST(StaticDataLoad, ValidationCanRunAgainAfterTheDataChanges) {
    auto data = LoadData(
        R"({"ChestsStatic": [{"Ident": "box"}], "BaseParams": {"UserFirstInitChests": ["box"]}})");
    ASSERT_NE(data, nullptr);
    // The load has already resolved and checked this data once, so a second run over unchanged
    // data must not find anything new.
    EXPECT_TRUE(data->ResolveAndValidate().empty());

    auto replacement = MakeChest("box", "Free");
    // The reference keeps the Ident box and the next run looks it up afresh, so it moves from the
    // loaded entry to the replacement.
    data->ChestsStatic = {replacement};
    EXPECT_TRUE(data->ResolveAndValidate().empty());
    EXPECT_EQ(data->BaseParams.UserFirstInitChests[0].Get(), replacement)
        << "references follow the catalogue";

    data->ChestsStatic.clear();
    // The container keeps the label it was loaded with, which still heads problems found long
    // after the load.
    EXPECT_EQ(data->ResolveAndValidate(),
              std::vector<std::string>{
                  "test.asset.json: BaseParams.UserFirstInitChests[0]: unknown chest 'box'"});
    EXPECT_FALSE(data->BaseParams.UserFirstInitChests[0])
        << "a reference to a vanished entry reads as none";
}

TEST(StaticDataLoad, ProblemsOfDataReadWithoutAFileNameStartWithStaticData) {
    StaticDataContainer data;
    // Built from an Ident alone, the reference has not been looked up until ResolveAndValidate
    // runs. No asset was read, so there is no label and the problem starts with StaticData.
    data.BaseParams.UserFirstInitChests.emplace_back(std::string("missing"));
    EXPECT_EQ(data.ResolveAndValidate(),
              std::vector<std::string>{
                  "StaticData: BaseParams.UserFirstInitChests[0]: unknown chest 'missing'"});
}

TEST(StaticDataParams, ConstructionDefaultsAndAndroidAdUnits) {
    BaseParamsStaticData base;
    EXPECT_EQ(base.Credits, "");
    PrivacyParamsStaticData privacy;
    EXPECT_TRUE(privacy.Enabled);

    MaxApplovinParamsStaticData units;
    // Six different values make it show if a getter takes the wrong ad format or the other
    // platform's unit. The getters are expected to choose the Android units here.
    units.AndroidInterstitialAdUnitId = "ai";
    units.AndroidRewardedAdUnitId = "ar";
    units.AndroidBannerAdUnitId = "ab";
    units.IosInterstitialAdUnitId = "ii";
    units.IosRewardedAdUnitId = "ir";
    units.IosBannerAdUnitId = "ib";
    EXPECT_EQ(units.InterstitialAdUnitId(), "ai");
    EXPECT_EQ(units.RewardedAdUnitId(), "ar");
    EXPECT_EQ(units.BannerAdUnitId(), "ab");
}

}  // namespace
}  // namespace arena
