/*
 * Starts the game through RunGame and checks that a start which cannot work ends with a telling
 * exit code and message, not a normal run. RunWith puts a run mode before the test's own flags and
 * returns the code with both output streams. Faults are planted on disk first: unusable data
 * folders, a full disk, broken copies of the shipped assets. Exit 2 stands for a data or asset
 * folder that cannot be used, 1 for a profile or scene that failed to come up. The last test also
 * calls LocateAssets directly to pin its search order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AssetRoot.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

struct GameRun {
    // Has no default value, so a GameRun declared empty must be assigned before its code is read.
    int code;
    std::string out;
    std::string err;
};

// The mode goes in front of the given flags; by default it is a short headless run of three
// frames. Bad flags throw out of Parse before the game starts, and the log capture lasts only for
// this call.
GameRun RunWith(std::vector<std::string> args, const std::vector<std::string>& mode = {"--headless", "--frames", "3"}) {
    args.insert(args.begin(), mode.begin(), mode.end());
    CommandLine cl = CommandLine::Parse(args);
    std::ostringstream out, err;
    testsupport::LogCapture quiet;
    int code = RunGame(cl, out, err);
    return {code, out.str(), err.str()};
}

// A file that cannot be opened reads as an empty string, so the comparisons with known text below
// fail if the file has vanished.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. A message
// must therefore end its line to count as one.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

using testsupport::FileSizeLimit;

}  // namespace

TEST(GameStart, AnUnusableDataFolderIsOneLineNamingItAndExitTwo) {
    testsupport::TempDir temp;
    temp.Write("a-file", "not a folder");
    std::filesystem::create_directories(temp.path() / "store-is-folder" / "prefs.sqlite");
    std::filesystem::create_directories(temp.path() / "store-is-link");
    temp.Write("outside.sqlite", "someone else's");
    std::filesystem::create_symlink(temp.path() / "outside.sqlite",
                                    temp.path() / "store-is-link" / "prefs.sqlite");
    std::filesystem::create_directories(temp.path() / "read-only");
    // permission bits do not stop root; a read-only system folder does
    const bool root = ::geteuid() == 0;
    const std::filesystem::path unwritable = root ? std::filesystem::path("/sys") : temp.path() / "read-only";
    // Read and search permission without write. The folder can still be opened, so the run has to
    // find out that it cannot write there.
    if (!root) ::chmod(unwritable.c_str(), 0500);

    struct Case {
        const char* name;
        std::filesystem::path folder;
        const char* reason;
    };
    const Case cases[] = {
        {"a regular file", temp.path() / "a-file", "it is not a folder"},
        {"its store path is a folder", temp.path() / "store-is-folder", "is a folder"},
        {"its store path is a link", temp.path() / "store-is-link", "is a symbolic link"},
        {"unwritable", unwritable, "not writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = RunWith({"--data-dir", c.folder.string()});
        EXPECT_EQ(run.code, 2);
        // Exactly one line, so a failed start must not add follow-up errors from parts that ran on
        // regardless.
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.folder.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("headless run"), std::string::npos) << "no normal summary";
    }
    // Gives the folder its write permission back before the temporary tree is removed.
    if (!root) ::chmod(unwritable.c_str(), 0700);
    // The store path that was a link must have been refused without writing through it to the file
    // outside.
    EXPECT_EQ(ReadText(temp.path() / "outside.sqlite"), "someone else's");
}

TEST(GameStart, TheWriteCheckOfTheDataFolderFollowsNoPlantedLink) {
    testsupport::TempDir temp;
    temp.Write("outside.txt", "keep me");
    std::filesystem::create_directories(temp.path() / "data");
    // the name a check of this process would take if it were predictable
    std::filesystem::create_symlink(temp.path() / "outside.txt",
                                    temp.path() / "data" / (".write-check-" + std::to_string(::getpid())));
    GameRun run = RunWith({"--data-dir", (temp.path() / "data").string()});
    // The planted link must not stop the start either: the run succeeds and the target keeps its
    // text.
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadText(temp.path() / "outside.txt"), "keep me");
}

TEST(GameStart, AnEmptyAssetsFlagIsBadUsage) {
    EXPECT_THROW(CommandLine::Parse({"--assets", ""}), UsageError);
}

TEST(GameStart, AFullDiskStopsTheStartInsteadOfLosingEverySave) {
    testsupport::TempDir data;
    GameRun run;
    {
        // In force only inside this block, so the limit has ended before the assertions may need
        // to write anything.
        FileSizeLimit full(0);
        run = RunWith({"--data-dir", data.path().string()});
    }
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(data.path().string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot be written"), std::string::npos) << run.err;
}

/// Every way to start a run: the plain headless one, the autopilot's matches and the window
/// (which runs headless when no window can be had, so each mode is checked either way).
const std::vector<std::vector<std::string>> kRunModes = {
    {"--headless", "--frames", "3"},
    {"--headless", "--matches", "1", "--match-time", "5"},
    {"--frames", "3", "--width", "320", "--height", "200"},
};

/// The shipped assets copied to a folder of their own, to be broken by a test.
struct AssetCopy {
    testsupport::TempDir dir;
    // A recursive copy, so a test can delete or overwrite assets without touching the shipped
    // ones.
    AssetCopy() { std::filesystem::copy(STACKARENA_ASSETS_DIR, dir.path(), std::filesystem::copy_options::recursive); }
    std::string path() const { return dir.path().string(); }
};

TEST(GameStart, AFailedStartUpThatLeavesTheProfileUnloadedIsExitOneInEveryMode) {
    // The last argument, 0, keeps a driver already set in the environment. Otherwise the window
    // mode draws offscreen and needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AssetCopy assets;
    std::filesystem::remove(assets.dir.path() / "StaticData.asset.json");
    for (const auto& mode : kRunModes) {
        // Labels the mode by its second argument: "--frames", "--matches" and, for the window
        // mode, "3".
        SCOPED_TRACE(mode[1]);
        // New for each mode, so a profile saved by one run cannot help the next.
        testsupport::TempDir data;
        GameRun run = RunWith({"--data-dir", data.path().string(), "--assets", assets.path()}, mode);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("did not load the profile"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("headless run"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("match 1"), std::string::npos) << run.out;
    }
}

TEST(GameStart, AScenePartThatCannotBeBuiltIsExitOneInEveryMode) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AssetCopy assets;
    // the first level's scenery: a fresh profile plays it first
    assets.dir.Write("Prefabs/Levels/Level01.prefab.json", "{\"root\": {\"name\": \"Level01\", \"children\": 7}}");
    for (const auto& mode : kRunModes) {
        SCOPED_TRACE(mode[1]);
        testsupport::TempDir data;
        GameRun run = RunWith({"--data-dir", data.path().string(), "--assets", assets.path()}, mode);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("could not be built"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("SampleSceneManager"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("headless run"), std::string::npos) << run.out;
    }
}

TEST(GameStart, AssetsComeFromTheFlagOrBesideTheExecutableAndAMissOfAllExitsTwo) {
    testsupport::TempDir tree;
    std::filesystem::create_directories(tree.path() / "bin");
    std::filesystem::create_directories(tree.path() / "share" / "stackarena" / "assets" / "scenes");
    // This one file is enough for a folder to be accepted as the assets, so the tree needs no real
    // content.
    tree.Write("share/stackarena/assets/scenes/BuildSettings.json", "{}");
    std::filesystem::create_directories(tree.path() / "bin" / "assets" / "scenes");
    tree.Write("bin/assets/scenes/BuildSettings.json", "{}");

    // Both places hold assets at this point, and the one under share wins; bin/assets is found
    // only once share is gone.
    AssetSearch installed = LocateAssets(std::nullopt, tree.path() / "bin");
    EXPECT_EQ(installed.root, tree.path() / "share" / "stackarena" / "assets");
    std::filesystem::remove_all(tree.path() / "share");
    EXPECT_EQ(LocateAssets(std::nullopt, tree.path() / "bin").root, tree.path() / "bin" / "assets");

    std::filesystem::remove_all(tree.path() / "bin" / "assets");
    AssetSearch none = LocateAssets(std::nullopt, tree.path() / "bin");
    EXPECT_TRUE(none.root.empty());
    EXPECT_EQ(none.tried.size(), 2u) << "outside its build tree the source assets are never tried";
    const std::string text = DescribeFailedSearch(none);
    for (const auto& path : none.tried) EXPECT_NE(text.find(path.string()), std::string::npos) << text;

    // The tree holds no assets any more, and still the search adds no other folder to the one
    // given by the flag.
    EXPECT_EQ(LocateAssets(tree.path(), tree.path() / "bin").tried,
              (std::vector<std::filesystem::path>{tree.path()}))
        << "--assets is the only folder tried";
    testsupport::TempDir data;
    GameRun run = RunWith({"--data-dir", data.path().string(), "--assets", (tree.path() / "nothing").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find((tree.path() / "nothing").string()), std::string::npos) << run.err;
}
