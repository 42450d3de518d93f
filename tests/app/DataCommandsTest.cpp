/*
 * Runs the `data check` and `levels` commands in-process and compares exit codes, output and error
 * text with expected values. The helpers hand each command string streams and gather the result in
 * an Outcome. A whole-folder check starts from the root held by engine::Resources and needs a
 * process without a live engine, because the command builds its own; a check of one named file
 * also works inside a running engine. Root, data folder and engine are process-wide, so the
 * fixtures that move them put them back. For `data check`, 0 means no problems, 1 problems found,
 * 2 that it could not run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/commands/DataCheckCommand.h"
#include "app/commands/LevelsCommand.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/reflect/DataAsset.h"
#include "engine/resources/Resources.h"
#include "game/GameStaticDataContainer.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// The code starts at -1, which no test expects, so an Outcome that was never filled in cannot pass
// for a real exit code.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Passes the current Resources root as the folder to check, so a test has to set the root, or
// start an engine on its own folder, before calling this.
Outcome DataCheck(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome r;
    r.code = RunDataCheckCommand(args, engine::Resources::root(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

Outcome Levels(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome r;
    r.code = RunLevelsCommand(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// getline drops the newline and yields nothing after the last one: "a\nb\n" gives two lines and
// empty text gives none. The line counts below rely on that, while a blank line in the middle
// would still count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An asset type that reads fine but is not static data.
struct OtherAsset : engine::DataAsset {
    // Visits no fields, so a file naming just the type is enough to load one. The cast keeps the
    // unused visitor from raising a warning.
    template <class V>
    void Reflect(V& v) {
        (void)v;
    }
};

engine::EngineOptions ShippedAssets() {
    engine::EngineOptions options;
    options.assetsRoot = STACKARENA_ASSETS_DIR;
    return options;
}

TEST(DataCheckCommand, TheShippedContentIsClean) {
    // The whole-folder check refuses to run beside another engine, so one left over from an
    // earlier test would turn every later expectation into noise; the assertion stops here
    // instead.
    ASSERT_FALSE(engine::Engine::Exists());
    engine::Resources::SetRoot(STACKARENA_ASSETS_DIR);
    const Outcome r = DataCheck({"check"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const auto lines = Lines(r.out);
    // the English list names two players twice on purpose; a repeat is only a warning
    const std::string en = (std::filesystem::path(STACKARENA_ASSETS_DIR) / "Nicks/en.txt").string();
    // Asserted, not expected, because the next lines index into the vector. The three lines are
    // two warnings and the summary.
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // The numbers are positions in the shipped en.txt: adding or removing a name above them shifts
    // them, and these two expectations must then follow.
    EXPECT_EQ(lines[0], "warning: " + en + ": line 296: 'Alex' repeats line 51");
    EXPECT_EQ(lines[1], "warning: " + en + ": line 311: 'Shadow' repeats line 295");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // file count after the prefix stays open, so adding an asset does not break the test.
    EXPECT_EQ(lines[2].rfind(std::string(STACKARENA_ASSETS_DIR) + ": no problems in ", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(engine::Engine::Exists()) << "the command's own engine is gone again";

    // With a file argument only that file is checked: the name list warnings are absent, and the
    // summary ends without a file count.
    const Outcome designData =
        DataCheck({"check", (std::filesystem::path(STACKARENA_ASSETS_DIR) / "StaticData.asset.json").string()});
    EXPECT_EQ(designData.code, 0) << designData.out << designData.err;
    EXPECT_EQ(designData.out,
              (std::filesystem::path(STACKARENA_ASSETS_DIR) / "StaticData.asset.json").string() +
                  ": no problems\n");
}

// A scratch asset folder checked as a whole by the command's own engine.
class DataCheckContent : public ::testing::Test {
protected:
    testsupport::TempDir assets;
    // Kept apart from the assets so that TearDown can demand it be empty; anything found there was
    // written by the check itself.
    testsupport::TempDir dataFolder;
    std::filesystem::path previousDataFolder;

    void SetUp() override {
        // Read before SetDataFolder replaces it, otherwise TearDown would restore the temporary
        // folder.
        previousDataFolder = engine::Application::persistentDataPath();
        engine::Application::SetDataFolder(dataFolder.path());
        engine::Resources::SetRoot(assets.path());
        WriteCleanFolder();
    }
    // The smallest content that passes, with parts that refer to each other: the level Ident
    // 'Yard' needs Prefabs/Levels/Yard, Hero uses the tag and layer 'Character', and the scene
    // Start uses the Hero template. It overwrites these files but deletes nothing, so files a test
    // adds under other names stay.
    void WriteCleanFolder() const {
        assets.Write("ProjectSettings/TagsAndLayers.json",
                     R"({"tags": ["Untagged", "Character"], "layers": {"0": "Default", "8": "Character"}})");
        assets.Write("ProjectSettings/Physics.json", R"({"gravity": [0, -9.81, 0], "ignoredLayerPairs": [[8, 8]]})");
        assets.Write("StaticData.asset.json", R"({"type": "GameStaticDataContainer", "fields": {
            "Levels": [{"Ident": "Yard", "Type": "Levels"}]}})");
        assets.Write("Prefabs/Levels/Yard.prefab.json", R"({"root": {"name": "Yard"}})");
        assets.Write("Prefabs/Hero.prefab.json",
                     R"({"root": {"name": "Hero", "tag": "Character", "layer": "Character",
                         "children": [{"name": "Hand"}]}})");
        // All five lists are required: a missing one is a problem, as the ja.txt step further down
        // shows.
        for (const char* key : {"en", "ru", "uk", "zh", "ja"}) assets.Write(std::string("Nicks/") + key + ".txt", "Ann\nBob\n");
        assets.Write("MatchMoments.asset.json",
                     R"({"type": "MatchMomentsSettings", "fields": {"SlowMotionHoldSeconds": 0, "TutorialPartsToPickUp": 1}})");
        assets.Write("scenes/BuildSettings.json", R"({"scenes": ["Start"]})");
        assets.Write("scenes/Start.json", R"({"objects": [{"template": "Prefabs/Hero", "name": "User"},
            {"name": "Camera", "tag": "Untagged"}]})");
    }
    // Moves the root off the scratch folder before the fixture's members delete it. The emptiness
    // check runs for every test of this fixture, including those that expect problems.
    void TearDown() override {
        engine::Resources::SetRoot(STACKARENA_ASSETS_DIR);
        engine::Application::SetDataFolder(previousDataFolder);
        EXPECT_TRUE(std::filesystem::is_empty(dataFolder.path())) << "the check wrote to the data folder";
    }
    std::string File(const std::string& relative) const { return (assets.path() / relative).string(); }
};

TEST_F(DataCheckContent, ACleanFolderPassesAndEveryFaultIsOneLineNamingItsFile) {
    // The clean run comes first as a baseline, so the problems below can only come from the two
    // files written after it.
    const Outcome clean = DataCheck({"check"});
    EXPECT_EQ(clean.code, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, assets.path().string() + ": no problems in 12 files\n");

    // a misspelled tag in a template and a physics settings file with a wrong type
    assets.Write("Prefabs/Villain.prefab.json",
                 R"({"root": {"name": "Villain", "children": [{"name": "Head", "tag": "Charactr"}]}})");
    assets.Write("ProjectSettings/Physics.json", R"({"gravity": [0, "down", 0]})");
    const Outcome r = DataCheck({"check"});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // Only the start is compared, and the quote after gravity is left open because the field path
    // may go on, for instance with an index.
    EXPECT_EQ(lines[0].rfind(File("ProjectSettings/Physics.json") + ": field 'gravity", 0), 0u) << lines[0];
    // The object is named by its path from the template's root, so the bad tag on the child reads
    // Villain/Head and not just Head.
    EXPECT_EQ(lines[1], File("Prefabs/Villain.prefab.json") +
                            ": Villain/Head: field 'tag': unknown tag 'Charactr' (not in TagsAndLayers.json)");
    EXPECT_EQ(lines[2], "2 problems found in " + assets.path().string());
    // The command's own engine must be gone after a failed check too, or the next whole-folder
    // check in this process would be refused.
    EXPECT_FALSE(engine::Engine::Exists());
}

TEST_F(DataCheckContent, TheCommandChecksTheFolderARunWouldLoadAndNamesIt) {
    assets.Write("Prefabs/Villain.prefab.json", R"({"root": {"name": "Villain", "tag": "Charactr"}})");
    // as in a fresh process: the asset search picks the folder, not what an engine used last
    engine::Resources::SetRoot(STACKARENA_ASSETS_DIR);
    // Goes through RunStackArena, so the global --assets flag and the asset search take part,
    // unlike in DataCheck. Clearing the default root afterwards keeps the folder picked by one run
    // from reaching the next.
    const auto run = [](const std::vector<std::string>& args) {
        std::ostringstream out, err;
        Outcome r;
        r.code = RunStackArena(args, out, err);
        r.out = out.str();
        r.err = err.str();
        engine::Resources::SetDefaultRoot({});
        return r;
    };
    // The root was just set to the shipped assets, which have no such tag, so finding 'Charactr'
    // proves that the folder from the flag was the one checked.
    const Outcome broken = run({"--assets", assets.path().string(), "data", "check"});
    EXPECT_EQ(broken.code, 1) << broken.out << broken.err;
    EXPECT_NE(broken.out.find("unknown tag 'Charactr'"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("1 problem found in " + assets.path().string()), std::string::npos) << broken.out;

    const std::string nothing = (assets.path() / "nothing").string();
    // A folder that cannot be found is exit 2 with nothing on standard output, which keeps "could
    // not check" distinct from "checked and found problems".
    const Outcome missing = run({"--assets", nothing, "data", "check"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no game assets found"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(nothing), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}

TEST_F(DataCheckContent, SettingsScenesAndDesignDataAreCheckedToo) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;  // written over the clean folder
        std::vector<std::string> expected;                        // the start of each problem line
    };
    const std::vector<Case> cases = {
        {"physics settings that are not JSON",
         {{"ProjectSettings/Physics.json", R"({"gravity": )"}},
         {File("ProjectSettings/Physics.json")}},
        {"a tag list with a repeated tag",
         {{"ProjectSettings/TagsAndLayers.json", R"({"tags": ["Character", "Character"]})"}},
         {File("ProjectSettings/TagsAndLayers.json") + ": field 'tags[1]': tag 'Character' is listed twice"}},
        {"a scene listed without its file, and one listed twice",
         {{"scenes/BuildSettings.json", R"({"scenes": ["Start", "Gone", "Start"]})"}},
         {File("scenes/BuildSettings.json") + ": field 'scenes[1]': no scene file scenes/Gone.json",
          File("scenes/BuildSettings.json") + ": field 'scenes[2]': scene 'Start' is listed twice"}},
        {"a scene reaching for an object the template does not hold",
         {{"scenes/Start.json", R"({"objects": [{"template": "Prefabs/Hero", "name": "User",
             "overrides": [{"path": "Foot", "active": false}]}]})"}},
         {File("scenes/Start.json") + ": User: field 'overrides[0].path': no object at 'Foot'"}},
        {"a scene file of the wrong shape",
         {{"scenes/Start.json", R"({"objects": {}})"}},
         {File("scenes/Start.json")}},
        {"design data that is not JSON",
         {{"StaticData.asset.json", "{"}},
         {File("StaticData.asset.json") + ": not valid JSON"}},
        {"design data with a wrong field",
         {{"StaticData.asset.json", R"({"type": "GameStaticDataContainer", "fields": {"Levelz": []}})"}},
         {File("StaticData.asset.json")}},
        {"match moments with a misspelled field",
         {{"MatchMoments.asset.json", R"({"type": "MatchMomentsSettings", "fields": {"SlowMotionHoldSecond": 1}})"}},
         {File("MatchMoments.asset.json") + ": field 'SlowMotionHoldSecond'"}},
        {"match moments with a negative length and no part to pick up",
         {{"MatchMoments.asset.json", R"({"type": "MatchMomentsSettings",
             "fields": {"SlowMotionEaseOutSeconds": -0.5, "TutorialPartsToPickUp": 0}})"}},
         {File("MatchMoments.asset.json") + ": SlowMotionEaseOutSeconds is -0.5",
          File("MatchMoments.asset.json") + ": TutorialPartsToPickUp is 0, not 1 or more"}},
        {"an empty bot name list and one that is not UTF-8",
         {{"Nicks/uk.txt", ""}, {"Nicks/zh.txt", "Ann\n\xff\xfe\n"}},
         {File("Nicks/uk.txt") + ": the list holds no names", File("Nicks/zh.txt") + ": line 2: not valid UTF-8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes the previous case, so each case is judged on its own fault alone.
        WriteCleanFolder();
        for (const auto& [name, text] : c.files) assets.Write(name, text);
        const Outcome r = DataCheck({"check"});
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        const auto lines = Lines(r.out);
        // One more than the listed problems, for the summary line. An extra problem fails here, so
        // a fault must not set off follow-up messages.
        ASSERT_EQ(lines.size(), c.expected.size() + 1) << r.out;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.expected[i], 0), 0u) << lines[i] << "\nexpected: " << c.expected[i];
    }
    // Shows that the table left nothing behind before the last step builds on the same folder.
    WriteCleanFolder();
    const Outcome clean = DataCheck({"check"});
    EXPECT_EQ(clean.code, 0) << clean.out;

    // a repeated name is a warning; a list that is gone, a problem
    assets.Write("Nicks/ru.txt", "Ann\nBob\nAnn\n");
    std::filesystem::remove(assets.path() / "Nicks/ja.txt");
    const Outcome r = DataCheck({"check"});
    EXPECT_EQ(r.code, 1) << r.out;
    // The warning is printed but not counted: two findings give "1 problem found", and the exit
    // code of 1 comes from the missing list alone.
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"warning: " + File("Nicks/ru.txt") + ": line 3: 'Ann' repeats line 1",
                                                      File("Nicks/ja.txt") + ": the bot name list is missing",
                                                      "1 problem found in " + assets.path().string()}));
}

TEST_F(DataCheckContent, RefusesToRunInsideARunningEngine) {
    engine::EngineOptions options;
    options.assetsRoot = assets.path();
    // Stays alive through the call, which has to give up before it prints anything to standard
    // output.
    engine::Engine running(options);
    const Outcome r = DataCheck({"check"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("none may be running"), std::string::npos) << r.err;
}

// Checks of single files inside an engine that lives as long as the test. The folder is declared
// before the engine because the engine's initializer reads its path; members are destroyed in
// reverse order, so the engine also goes before its assets do.
class DataCheckFiles : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    engine::Engine engine{[this] {
        engine::EngineOptions options;
        options.assetsRoot = dir.path();
        return options;
    }()};

    void TearDown() override { engine::Resources::SetRoot(STACKARENA_ASSETS_DIR); }

    // Returns the full path, which serves both as the command's argument and as the prefix its
    // output lines must carry.
    std::string Write(const std::string& name, const std::string& text) {
        dir.Write(name, text);
        return (dir.path() / name).string();
    }
};

TEST_F(DataCheckFiles, PrintsEveryProblemWithItsEntryAndField) {
    dir.Write("Prefabs/Levels/Good.prefab.json", R"({"root": {"name": "Good"}})");
    dir.Write("Prefabs/Levels/Broken.prefab.json",
              R"({"root": {"name": "Broken", "components": [{"type": "Nope"}]}})");
    // Declares 'coins' but not 'gem', leaves a bracket open in a formula and excludes level number
    // 3 of a list of two. The level 'Missing' has no template either, yet that is not among the
    // three problems expected here; the second file brings it out.
    const std::string file =
        Write("Bad.asset.json", R"({"type": "GameStaticDataContainer", "fields": {
        "ResourcesStatic": [{"Ident": "coins"}],
        "ChestsStatic": [{"Ident": "box", "Items": [{"Ident": "gem"}, {"Ident": "coins", "WeightFormula": "(1"}]}],
        "Levels": [{"Ident": "Good", "Type": "Levels"}, {"Ident": "Missing", "Type": "Levels"}],
        "ExcludedLevelIndexesFromReuse": [3]}})");
    const Outcome r = DataCheck({"check", file});
    EXPECT_EQ(r.code, 1);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0],
              file + ": ChestsStatic[0] (Ident 'box'): Items[0].Ident: unknown resource 'gem'");
    EXPECT_EQ(lines[1], file +
                            ": ChestsStatic[0] (Ident 'box'): Items[1].WeightFormula: '(1' does "
                            "not parse: Bracket not closed!");
    EXPECT_EQ(lines[2],
              file + ": ExcludedLevelIndexesFromReuse[0]: level number 3 is outside 1..2");
    EXPECT_EQ(lines[3], "3 problems found in " + file);

    // Nothing is wrong in the fields themselves now, so the templates are what is reported. Level
    // 0 has a good one, level 1 has none and level 2 has one with an unknown component type: two
    // problems and a summary make three lines.
    const std::string sound =
        Write("Sound.asset.json", R"({"type": "GameStaticDataContainer", "fields": {
        "Levels": [{"Ident": "Good", "Type": "Levels"}, {"Ident": "Missing", "Type": "Levels"},
                   {"Ident": "Broken", "Type": "Levels"}]}})");
    const Outcome templates = DataCheck({"check", sound});
    EXPECT_EQ(templates.code, 1);
    const auto templateLines = Lines(templates.out);
    ASSERT_EQ(templateLines.size(), 3u) << templates.out;
    EXPECT_EQ(
        templateLines[0],
        sound + ": Levels[1] (Ident 'Missing'): Prefab: no template at 'Prefabs/Levels/Missing'");
    EXPECT_NE(templateLines[1].find(sound + ": Levels[2] (Ident 'Broken'): Prefab: "),
              std::string::npos);
    EXPECT_NE(templateLines[1].find("Nope"), std::string::npos)
        << "the template's own error is shown";
}

TEST_F(DataCheckFiles, StructuralFaultsAreProblemsAndUnreadableInputExitsWithTwo) {
    const Outcome unknownField = DataCheck(
        {"check",
         Write(
             "Field.asset.json",
             R"({"type": "StaticDataContainer", "fields": {"ChestsStatic": [{"Identt": "x"}]}})")});
    // The file could be read and only its content is wrong, hence 1 and not 2.
    EXPECT_EQ(unknownField.code, 1);
    EXPECT_NE(unknownField.out.find("ChestsStatic[0].Identt"), std::string::npos)
        << unknownField.out;

    // Has to come before the loop runs: the type must be known for the file to load and be turned
    // down for its kind.
    engine::DataAsset::Register<OtherAsset>("OtherAsset");
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string err;
    };
    // Text that is not JSON is exit 2 here, since the named file is all there is to check. In a
    // whole-folder check the same fault is one problem among others, with exit 1.
    const std::vector<Case> cases = {
        {"a missing file",
         {"check", (dir.path() / "absent.asset.json").string()},
         "cannot be opened"},
        {"text that is not JSON",
         {"check", Write("Text.asset.json", "{ not json")},
         "not valid JSON"},
        {"another kind of asset",
         {"check", Write("Other.asset.json", R"({"type": "OtherAsset"})")},
         "does not hold static data"},
        {"no subcommand", {}, "usage: stackarena data check [FILE]"},
        {"an unknown subcommand", {"verify"}, "usage: stackarena data check [FILE]"},
        {"too many files", {"check", "a", "b"}, "usage: stackarena data check [FILE]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = DataCheck(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(LevelsCommand, PrintsTheLevelOfEveryIndexInTheRange) {
    engine::Engine engine(ShippedAssets());
    const Outcome r = Levels({"8", "19"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto data = engine::Resources::Load<GameStaticDataContainer>("StaticData");
    ASSERT_NE(data, nullptr);
    std::string expected;
    // Both ends belong to the range, so 8 to 19 gives twelve lines.
    for (int index = 8; index <= 19; ++index)
        expected += std::to_string(index) + " " + data->GetLevelByIndex(index)->Ident + "\n";
    EXPECT_EQ(r.out, expected);
    // Fixed names back up the computed text, which would also agree if the lookup itself were off
    // by one. Indexes start at 0 and names at 01, so index 8 is Level09.
    EXPECT_EQ(Lines(r.out).front(), "8 Level09");
    EXPECT_EQ(Lines(r.out)[1], "9 Level10");
    EXPECT_EQ(r.err, "");

    EXPECT_EQ(Levels({"0", "0"}).out, "0 Level01\n");
}

TEST(LevelsCommand, BadArgumentsPrintTheUsage) {
    // An engine with good data is running, so only the arguments can be the reason for exit 2.
    engine::Engine engine(ShippedAssets());
    // Wrong counts, text that is not a number or has a tail, a negative start, a reversed range,
    // an empty string, and a value too large for a 32-bit int.
    const std::vector<std::vector<std::string>> cases = {
        {},          {"1"},      {"1", "2", "3"}, {"a", "2"},           {"1", "2x"},
        {"-1", "2"}, {"5", "2"}, {"", "2"},       {"1", "99999999999"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Outcome r = Levels(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: stackarena levels FROM TO"), std::string::npos);
    }
}

TEST(LevelsCommand, MissingStaticDataIsReported) {
    testsupport::TempDir dir;
    engine::EngineOptions options;
    options.assetsRoot = dir.path();
    {
        // Lives in an inner block so that it is gone before the root is set back below, while the
        // temporary folder still exists.
        engine::Engine engine(options);
        const Outcome r = Levels({"0", "1"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("StaticData"), std::string::npos);
    }
    engine::Resources::SetRoot(STACKARENA_ASSETS_DIR);
}

}  // namespace
}  // namespace arena
