#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/commands/DataCheckCommand.h"
#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "game/GameStaticDataContainer.h"
#include "support/TempDir.h"

namespace arena {
namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

engine::EngineOptions ShippedAssets() {
    engine::EngineOptions options;
    options.assetsRoot = STACKARENA_ASSETS_DIR;
    return options;
}

TEST(ChestContent, NoShippedChestSharesACounterBetweenAFormulaAndAnotherPart) {
    engine::Engine engine(ShippedAssets());
    RegisterAllComponents();
    auto data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Warnings(), std::vector<std::string>{});
}

TEST(ChestContent, DataCheckWarnsAboutASharedCounterButAcceptsTheData) {
    testsupport::TempDir dir;
    dir.Write("shared.asset.json", R"js({"type": "StaticDataContainer", "fields": {
        "ResourcesStatic": [{"Ident": "gems"}],
        "ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "gems", "WeightFormula": "2"},
                                                    {"Ident": "gems", "WeightFormula": "1 - min(1, GOODS)"}]}]}})js");
    std::ostringstream out, err;
    const std::string file = (dir.path() / "shared.asset.json").string();
    const int code = RunDataCheckCommand({"check", file}, out, err);
    EXPECT_EQ(code, 0) << out.str() << err.str();
    EXPECT_EQ(out.str(), "warning: " + file +
                             ": ChestsStatic[0] (Ident 'box'): Items[1].WeightFormula: GOODS counts the draws of "
                             "Resource 'gems', which Items[0] of this chest also grants; its draws raise this "
                             "part's GOODS too\n" +
                             file + ": no problems\n");
}

}  // namespace
}  // namespace arena
