/*
 * Checks the chest data and the chests command against the shipped assets. Tests that load shipped
 * chests first create an Engine on the asset folder, then call the command in process through
 * Chests() and compare its exit code, text or JSON. The simulation tests rely on fixed seeds and
 * on a bonus part whose draw depends on the tries made so far. The profile test fills the
 * key-value store first and checks that a simulation leaves it untouched.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/commands/ChestsCommand.h"
#include "app/commands/DataCheckCommand.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/resources/Resources.h"
#include "game/GameStaticDataContainer.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// The code starts at -1 so that an outcome never filled in cannot pass for success (0) or a usage
// error (2).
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
    // The engine has to exist before the load, as it is what points resource loading at the
    // shipped asset folder.
    engine::Engine engine(ShippedAssets());
    RegisterAllComponents();
    auto data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    ASSERT_NE(data, nullptr);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // warnings themselves.
    EXPECT_EQ(data->Warnings(), std::vector<std::string>{});
}

TEST(ChestContent, DataCheckWarnsAboutASharedCounterButAcceptsTheData) {
    testsupport::TempDir dir;
    // Both parts grant gems, and the second part's weight reads GOODS: 1 - min(1, 0) = 1 before
    // any draw and 1 - 1 = 0 after one. A draw of the first part raises the same counter, so it
    // can bring the second weight to 0 although that part never came.
    dir.Write("shared.asset.json", R"js({"type": "StaticDataContainer", "fields": {
        "ResourcesStatic": [{"Ident": "gems"}],
        "ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "gems", "WeightFormula": "2"},
                                                    {"Ident": "gems", "WeightFormula": "1 - min(1, GOODS)"}]}]}})js");
    std::ostringstream out, err;
    const std::string file = (dir.path() / "shared.asset.json").string();
    const int code = RunDataCheckCommand({"check", file}, STACKARENA_ASSETS_DIR, out, err);
    // A shared counter is only a warning: the exit code stays 0, and the closing "no problems"
    // line still follows it.
    EXPECT_EQ(code, 0) << out.str() << err.str();
    EXPECT_EQ(out.str(), "warning: " + file +
                             ": ChestsStatic[0] (Ident 'box'): Items[1].WeightFormula: GOODS counts the draws of "
                             "Resource 'gems', which Items[0] of this chest also grants; its draws raise this "
                             "part's GOODS too\n" +
                             file + ": no problems\n");
}

// Runs the command on the current engine. Without a data folder the command gets nullopt; only the
// profile test passes one.
Outcome Chests(const std::vector<std::string>& args,
              const std::optional<std::filesystem::path>& dataDir = std::nullopt) {
    std::ostringstream out, err;
    Outcome r;
    r.code = RunChestsCommand(args, out, err, dataDir);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(ChestsCommand, ListShowsEveryChestWithPricePeriodAndParts) {
    engine::Engine engine(ShippedAssets());
    const Outcome r = Chests({"list"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The chest and its parts are matched as one block, so the parts must follow their chest
    // directly and in index order.
    EXPECT_NE(r.out.find("free_timed (Free): price free, waits 14400 s\n"
                         "  [0] Resource coins x10-31, constant\n"
                         "  [1] Resource coins x50-101, weight 3\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("coin_pack (Coins): price 10 Resource gems, no waiting period\n"), std::string::npos);
    EXPECT_NE(r.out.find("gem_pack (Store): price 5 Social gem_pack (store product)"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(ChestsCommand, TheSameSeedGivesTheSameSimulationAndTheBonusComesOnce) {
    engine::Engine engine(ShippedAssets());
    const std::vector<std::string> args = {"simulate", "free_timed", "--openings", "3000", "--seed", "4", "--json"};
    const Outcome first = Chests(args);
    const Outcome second = Chests(args);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    auto a = nlohmann::json::parse(first.out);
    auto b = nlohmann::json::parse(second.out);
    // The speed is measured and differs from run to run, so it is checked once and then removed
    // before the two results are compared.
    EXPECT_GT(a["openings_per_second"].get<double>(), 0);
    a.erase("openings_per_second");
    b.erase("openings_per_second");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["openings"], 3000);
    // The empty list says that no opening went without a weighted part, which agrees with the sum
    // checked at the end.
    EXPECT_EQ(a["no_weighted_part_drawn"], nlohmann::json::array());

    // Adds up the draws of all parts that are not constant. Each opening draws exactly one of
    // them, so 3000 openings must give 3000, the single bonus included.
    int64_t randomDraws = 0;
    for (const auto& part : a["parts"]) {
        SCOPED_TRACE(part.dump());
        if (part["ident"] == "gem_bonus") {
            EXPECT_EQ(part["drawn"], 1) << "the bonus comes exactly once";
            EXPECT_EQ(part["first_opening"], 11) << "after ten tries";
        }
        if (part["constant"]) {
            // A constant part comes with every opening, on top of the weighted one.
            EXPECT_EQ(part["drawn"], 3000);
        } else {
            randomDraws += part["drawn"].get<int64_t>();
            if (part["drawn"] > 0) {
                EXPECT_GE(part["amount"]["min"], part["min_amount"]);
                // The upper amount is exclusive: a range of 10 to 31 yields at most 30. The outer
                // max covers a range without width, where 1 to 1 still yields 1.
                EXPECT_LE(part["amount"]["max"], std::max(part["min_amount"].get<int>(), part["max_amount"].get<int>() - 1));
            }
        }
    }
    EXPECT_EQ(randomDraws, 3000) << "one weighted part per opening";
    EXPECT_NE(Chests({"simulate", "free_timed", "--openings", "3000", "--seed", "5", "--json"}).out, first.out);
}

TEST(ChestsCommand, ProfileStartsFromTheStoredCountersAndWritesNothing) {
    testsupport::TempDir dir;
    engine::Engine engine(ShippedAssets());
    // The folder must be set before the store is filled, so that the counters land in the
    // temporary folder the command is given below.
    engine::Application::SetDataFolder(dir.path());
    const std::string god = R"({"_statistics": {"_registrationTime": 5, "_lastLoginTime": 5, "_gamesStarted": 0,
        "_gamesFinished": 0}, "_items": [], "_name": "", "_currentLevelIndex": 3})";
    // Ten tries are already stored. A chest without history gives the bonus at opening 11, so here
    // it is due at the simulation's first opening.
    const std::string chests = R"({"_chests": [{"Ident": "free_timed", "Tries": 10, "Count": 10,
        "LastUpdateTime": 77, "partsCounts": []}]})";
    engine::Application::Store().SetString("god", god);
    engine::Application::Store().SetString("chests", chests);
    // Commits the two values so that the command has a stored profile to start from.
    engine::Application::Store().Save();

    const Outcome r = Chests({"simulate", "free_timed", "--openings", "20", "--profile", "--json"}, dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["profile"], "stored");
    for (const auto& part : j["parts"]) {
        if (part["ident"] == "gem_bonus") {
            EXPECT_EQ(part["first_opening"], 1) << "ten tries were already made";
        }
    }
    // The raw strings are compared, so even rewriting the same values in another layout would
    // count as a change.
    EXPECT_EQ(engine::Application::Store().GetString("chests"), chests);
    EXPECT_EQ(engine::Application::Store().GetString("god"), god);
    // The data folder is set through a static call and would outlive this test, so it is put back
    // to the default for the tests that follow.
    engine::Application::SetDataFolder({});
}

TEST(ChestsCommand, BadInputIsOneLineAndExitTwo) {
    engine::Engine engine(ShippedAssets());
    // Here err is the complete error output, newline included, not a part of it.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Numbers must be plain digits: '1e3' is refused although it means 1000. The seed's upper
    // limit 4294967295 is 2^32 - 1, the largest 32-bit unsigned value. A missing chest name and an
    // unknown subcommand both give the usage line.
    const std::vector<Case> cases = {
        {{"simulate", "golden"}, "error: unknown chest 'golden' (see stackarena chests list)\n"},
        {{"simulate", "free_timed", "--openings", "0"}, "error: --openings must be a whole number above 0 (got '0')\n"},
        {{"simulate", "free_timed", "--openings", "-5"}, "error: --openings must be a whole number above 0 (got '-5')\n"},
        {{"simulate", "free_timed", "--openings", "1e3"}, "error: --openings must be a whole number above 0 (got '1e3')\n"},
        {{"simulate", "free_timed", "--openings"}, "error: --openings needs a number of openings\n"},
        {{"simulate", "free_timed", "--seed", "x"}, "error: --seed must be a whole number from 0 to 4294967295 (got 'x')\n"},
        {{"simulate", "free_timed", "--fast"}, "error: unknown flag '--fast' for chests simulate\n"},
        {{"simulate", "free_timed", "--json", "--seed", "1", "--seed", "2"}, "error: --seed is given twice\n"},
        {{"simulate", "free_timed", "starter"}, "error: one chest at a time ('free_timed' and 'starter' given)\n"},
        {{"simulate"}, "usage: stackarena chests list | stackarena chests simulate IDENT [--openings N] [--seed S] [--profile] [--json]\n"},
        {{"open", "free_timed"}, "usage: stackarena chests list | stackarena chests simulate IDENT [--openings N] [--seed S] [--profile] [--json]\n"},
    };
    for (const Case& c : cases) {
        // Labels a failure with the last argument, so every case needs at least one.
        SCOPED_TRACE(c.args.back());
        const Outcome r = Chests(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err);
        // Nothing may reach the standard output on bad input, so a caller reading JSON from it
        // never gets half a result.
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace arena
