/*
 * Lists the chests of the design data, or opens one many times in a simulation and prints what
 * came out. RunChestsCommand checks the arguments first, then makes sure an engine exists, loads
 * the static data and passes it to List or Simulate. Simulate fills a local
 * GameDynamicDataContainer, fresh or from the stored profile, runs ChestSimulator on it and gives
 * the result to PrintTable or PrintJson. The helpers write their own error line to `err` and
 * report failure by a null pointer or false, so callers only choose the exit status.
 */
#include "app/commands/ChestsCommand.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "app/GameApp.h"
#include "app/StrictNumber.h"
#include "data/JsonUtils.h"
#include "data/UserPrefs.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/resources/Resources.h"
#include "game/GameDynamicDataContainer.h"
#include "game/GameStaticDataContainer.h"
#include "rewards/ChestSimulator.h"

namespace arena {

namespace {

constexpr int FAILED = 1;
constexpr int USAGE_ERROR = 2;
constexpr int DEFAULT_OPENINGS = 10000;

constexpr const char* USAGE =
    "usage: stackarena chests list | stackarena chests simulate IDENT [--openings N] [--seed S] "
    "[--profile] [--json]";

// Rounds to the given number of decimals: 1234.56 with 0 decimals becomes "1235".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Joins several price lines with " + "; an empty price list means the chest is free. The store
// note depends on the type of the first line alone.
std::string PriceText(const ChestStaticData& chest) {
    if (chest.Price.empty()) return "free";
    std::string text;
    for (const UserItemData& line : chest.Price) {
        if (!text.empty()) text += " + ";
        text += std::to_string(line.Amount) + " " + ToString(line.Type) + " " + line.Ident;
    }
    if (chest.Price.front().Type == ChestPartItemType::Social) text += " (store product)";
    return text;
}

// %g drops trailing zeros, so 90 prints as "waits 90 s" and 2.5 as "waits 2.5 s".
std::string PeriodText(const ChestStaticData& chest) {
    if (chest.PeriodForCollect == 0) return "no waiting period";
    char text[64];
    std::snprintf(text, sizeof text, "waits %g s", static_cast<double>(chest.PeriodForCollect));
    return text;
}

std::string PartName(const ChestPartItem& part) {
    return ToString(part.Type) + " " + part.Ident;
}

// A constant reward is labelled as such and its formula is not shown. The others show the formula
// as text, not a computed weight.
std::string WeightText(const ChestPartItem& part) {
    return part.IsConstantReward() ? "constant" : "weight " + part.WeightFormula;
}

// A null result means the reason is already on `err`, whether the resource was absent or did not
// parse, so the caller adds no message of its own.
std::shared_ptr<GameStaticDataContainer> LoadStaticData(std::ostream& err) {
    try {
        auto data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
        if (!data) err << "error: no static data at resource path \"StaticData\"\n";
        return data;
    } catch (const engine::SerializationError& e) {
        err << "error: " << e.what() << "\n";
        return nullptr;
    }
}

int List(const StaticDataContainer& data, std::ostream& out) {
    for (const auto& chest : data.ChestsStatic) {
        out << chest->Ident << " (" << chest->Type << "): price " << PriceText(*chest) << ", "
            << PeriodText(*chest) << "\n";
        if (chest->Items.empty()) out << "  no parts\n";
        for (size_t i = 0; i < chest->Items.size(); ++i) {
            const ChestPartItem& part = *chest->Items[i];
            // The number in brackets is the part's position in the chest's Items, counted from 0.
            out << "  [" << i << "] " << PartName(part) << " x" << part.StringAmount() << ", "
                << WeightText(part) << "\n";
        }
    }
    return 0;
}

struct SimulateOptions {
    std::string ident;
    int openings = DEFAULT_OPENINGS;
    uint32_t seed = 0;
    bool profile = false;
    bool json = false;
};

// One line on err and false for the first thing that is wrong.
bool ParseSimulate(const std::vector<std::string>& args, SimulateOptions& options, std::ostream& err) {
    bool seenOpenings = false, seenSeed = false;
    // Starts at 1 because args[0] is the word "simulate".
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the flag and moves `i` on, so the loop does not see it again.
        // `a` stays bound to the flag, which is why messages still name it. The next argument is
        // taken whatever it looks like: in "--seed --json" the text "--json" becomes the seed's
        // value and does not switch on JSON.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                err << "error: " << a << " needs " << what << "\n";
                return std::nullopt;
            }
            return args[++i];
        };
        // exchange sets the mark and returns its old value, so the first use gives true and a
        // second gives false with a message. --profile and --json only set a flag to true, so
        // repeating them changes nothing and they are not checked.
        auto once = [&](bool& seen) {
            if (seen) err << "error: " << a << " is given twice\n";
            return !std::exchange(seen, true);
        };
        if (a == "--openings") {
            if (!once(seenOpenings)) return false;
            auto text = value("a number of openings");
            if (!text) return false;
            auto n = StrictNumber<int>(*text);
            // Zero has to be refused, not just negative numbers: the printed share divides by the
            // number of openings.
            if (!n || *n <= 0) {
                err << "error: --openings must be a whole number above 0 (got '" << *text << "')\n";
                return false;
            }
            options.openings = *n;
        } else if (a == "--seed") {
            if (!once(seenSeed)) return false;
            auto text = value("a seed");
            if (!text) return false;
            // The type sets the range, 0 to 4294967295. Without the flag the seed is 0 and not a
            // random one, so two plain runs use the same seed.
            auto s = StrictNumber<uint32_t>(*text);
            if (!s) {
                err << "error: --seed must be a whole number from 0 to 4294967295 (got '" << *text << "')\n";
                return false;
            }
            options.seed = *s;
        } else if (a == "--profile") {
            options.profile = true;
        } else if (a == "--json") {
            options.json = true;
        } else if (!a.empty() && a[0] == '-') {
            err << "error: unknown flag '" << a << "' for chests simulate\n";
            return false;
        } else if (options.ident.empty()) {
            options.ident = a;
        } else {
            err << "error: one chest at a time ('" << options.ident << "' and '" << a << "' given)\n";
            return false;
        }
    }
    // Flags alone are not enough. With no chest named, the usage line is printed, as for an
    // unknown subcommand.
    if (options.ident.empty()) {
        err << USAGE << "\n";
        return false;
    }
    return true;
}

// Reads the stored documents into `root`; the store is only read.
bool LoadStoredProfile(GameDynamicDataContainer& root, std::ostream& err) {
    const std::filesystem::path folder = engine::Application::persistentDataPath();
    // The file is looked for on disk before Store() is called, so a folder without a profile gets
    // its own message.
    if (!std::filesystem::exists(folder / "prefs.sqlite")) {
        err << "error: --profile: no stored profile in " << folder.string() << "\n";
        return false;
    }
    engine::KeyValueStore& store = engine::Application::Store();
    // The God document is required for a profile, while the Chests document may be absent; then
    // `root.Chests` stays as it was constructed.
    if (!store.HasKey(UserPrefs::God)) {
        err << "error: --profile: the store in " << folder.string() << " holds no profile\n";
        return false;
    }
    try {
        // The documents are read one after the other, so if the second does not parse, `root`
        // already holds the first. After a false result it must not be used; Simulate returns at
        // once.
        root.God().FromJsonOverwrite(store.GetString(UserPrefs::God));
        if (store.HasKey(UserPrefs::Chests))
            JsonUtils::FromJsonOverwrite(store.GetString(UserPrefs::Chests), root.Chests);
    } catch (const engine::SerializationError& e) {
        err << "error: --profile: the stored profile does not read: " << e.what() << "\n";
        return false;
    }
    return true;
}

// Prints one row per part, then the openings without a weighted part and the speed. The two
// formats below must keep the same column widths as the heading, or the columns drift apart.
void PrintTable(const ChestSimulation& result, bool profile, std::ostream& out) {
    out << "chest " << result.Chest << ": " << result.Openings << " openings, seed " << result.Seed << ", "
        << (profile ? "stored profile" : "fresh profile") << "\n";
    out << " drawn    share      min      mean      max  first  part\n";
    for (const ChestPartStats& stats : result.Parts) {
        char line[160];
        // A part that was never drawn has no smallest, mean or largest amount and no first
        // opening, so dashes stand in those columns.
        if (stats.Drawn == 0)
            std::snprintf(line, sizeof line, "%6d %7.2f%% %8s %9s %8s %6s", 0, 0.0, "-", "-", "-", "-");
        else
            std::snprintf(line, sizeof line, "%6lld %7.2f%% %8lld %9.2f %8lld %6d", static_cast<long long>(stats.Drawn),
                          100.0 * static_cast<double>(stats.Drawn) / result.Openings,
                          static_cast<long long>(stats.AmountMin), stats.AmountMean(),
                          static_cast<long long>(stats.AmountMax), stats.FirstOpening);
        // The part's name goes straight to the stream, not through `line`, so a long identifier
        // cannot be cut off by the fixed buffer.
        out << line << "  [" << stats.Index << "] " << PartName(*stats.Part) << ", " << WeightText(*stats.Part)
            << "\n";
    }
    out << "no weighted part drawn at: ";
    // Lists the opening numbers with commas between them, or "none" when the list is empty.
    if (result.NoRandomPart.empty()) out << "none";
    for (size_t i = 0; i < result.NoRandomPart.size(); ++i) out << (i ? ", " : "") << result.NoRandomPart[i];
    out << "\n";
    if (result.NothingGranted) out << "openings that granted nothing: " << result.NothingGranted << "\n";
    out << "openings per second: " << Fixed(result.OpeningsPerSecond, 0) << "\n";
}

// Writes the result as one line of JSON. ordered_json keeps the keys in the order they are set
// here, so the output has a steady layout.
void PrintJson(const ChestSimulation& result, bool profile, std::ostream& out) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    for (const ChestPartStats& stats : result.Parts) {
        nlohmann::ordered_json part;
        part["index"] = stats.Index;
        part["type"] = ToString(stats.Part->Type);
        part["ident"] = stats.Part->Ident;
        part["min_amount"] = stats.Part->MinAmount;
        part["max_amount"] = stats.Part->MaxAmount;
        part["weight_formula"] = stats.Part->WeightFormula;
        part["constant"] = stats.Part->IsConstantReward();
        part["drawn"] = stats.Drawn;
        // A fraction of the openings, where the table shows per cent: 250 draws in 10000 openings
        // give 0.025 here and 2.50% there. It is divided by openings and not by draws, so the
        // shares of all parts need not add up to 1.
        part["share"] = static_cast<double>(stats.Drawn) / result.Openings;
        if (stats.Drawn) {
            part["amount"] = {{"min", stats.AmountMin}, {"mean", stats.AmountMean()}, {"max", stats.AmountMax}};
            part["first_opening"] = stats.FirstOpening;
        } else {
            // The keys stay present with null for a part never drawn, so a reader finds the same
            // fields in every part.
            part["amount"] = nullptr;
            part["first_opening"] = nullptr;
        }
        parts.push_back(std::move(part));
    }
    nlohmann::ordered_json j;
    j["chest"] = result.Chest;
    j["openings"] = result.Openings;
    j["seed"] = result.Seed;
    j["profile"] = profile ? "stored" : "fresh";
    j["parts"] = std::move(parts);
    j["no_weighted_part_drawn"] = result.NoRandomPart;
    j["nothing_granted"] = result.NothingGranted;
    j["openings_per_second"] = result.OpeningsPerSecond;
    out << j.dump() << "\n";
}

// An unknown chest counts as bad usage, a profile that cannot be read as a failure; the two return
// different statuses.
int Simulate(const StaticDataContainer& data, const SimulateOptions& options, std::ostream& out,
             std::ostream& err) {
    const auto chest = data.GetChestByIdent(options.ident);
    if (!chest) {
        err << "error: unknown chest '" << options.ident << "' (see stackarena chests list)\n";
        return USAGE_ERROR;
    }
    // Left as constructed, this is the "fresh profile" named in the output. It is local, and
    // nothing here writes it back to the store after the simulation.
    GameDynamicDataContainer root;
    if (options.profile && !LoadStoredProfile(root, err)) return FAILED;
    const ChestSimulation result =
        ChestSimulator::Run(data, *chest, options.openings, options.seed, root.God(), root.Chests);
    if (options.json)
        PrintJson(result, options.profile, out);
    else
        PrintTable(result, options.profile, out);
    return 0;
}

}  // namespace

int RunChestsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::optional<std::filesystem::path>& dataDir) {
    // "list" must stand alone, so "list" with anything after it gets the usage line. "simulate"
    // may be followed by more, which ParseSimulate checks.
    const bool list = args.size() == 1 && args[0] == "list";
    const bool simulate = !args.empty() && args[0] == "simulate";
    if (!list && !simulate) {
        err << USAGE << "\n";
        return USAGE_ERROR;
    }
    SimulateOptions options;
    // The arguments are checked before the engine starts and the data loads, so a typing error is
    // answered without that work.
    if (simulate && !ParseSimulate(args, options, err)) return USAGE_ERROR;

    // Made only when the process has no engine yet. It is declared before `data` and so outlives
    // it on return.
    std::optional<engine::Engine> ownEngine;
    if (!engine::Engine::Exists()) ownEngine.emplace();
    RegisterAllComponents();
    // Must come before Simulate, since LoadStoredProfile asks for the data path and opens the
    // store there.
    if (dataDir) engine::Application::SetDataFolder(*dataDir);
    const auto data = LoadStaticData(err);
    if (!data) return FAILED;
    return list ? List(*data, out) : Simulate(*data, options, out, err);
}

}  // namespace arena
